#pragma once

#include "services/api/network_client.h"
#include "services/api/rest_calls.h"
#include "services/api/result.h"

#include <QCoroTask>

#include <memory>

// One method per REST call: sends the call's endpoint with the request
// model as its body and decodes a 2xx answer into the call's response model.
// An Error result passes through unchanged; an answer that is not a JSON
// object or does not fit the model makes the call throw the DecodeError.
class NetworkManager {
public:
    explicit NetworkManager(std::shared_ptr<NetworkClient> client);

    const NetworkClient &client() const { return *m_client; }

#define VANDRO_DECLARE_MANAGER_METHOD(Call, managerMethod, repositoryMethod, accessor, Request, Response)    \
    QCoro::Task<Result<Response>> managerMethod(Request request) const;
    VANDRO_REST_CALLS(VANDRO_DECLARE_MANAGER_METHOD)
#undef VANDRO_DECLARE_MANAGER_METHOD

private:
    std::shared_ptr<NetworkClient> m_client;
};
