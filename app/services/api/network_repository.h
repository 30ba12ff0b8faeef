#pragma once

#include "services/api/network_manager.h"
#include "services/api/rest_calls.h"

#include <QCoroTask>

#include <memory>

// The REST calls as screens use them: each gives the decoded response model
// or throws what the layers below caught (the HttpError of a transport
// failure or a status outside 200 to 299, a DecodeError for an answer that
// does not fit). No time-out and no retry.
class NetworkRepository {
public:
    explicit NetworkRepository(std::shared_ptr<NetworkManager> manager);

#define VANDRO_DECLARE_REPOSITORY_METHOD(Call, managerMethod, repositoryMethod, accessor, Request, Response) \
    QCoro::Task<Response> repositoryMethod(Request request) const;
    VANDRO_REST_CALLS(VANDRO_DECLARE_REPOSITORY_METHOD)
#undef VANDRO_DECLARE_REPOSITORY_METHOD

    // The model of a Success; an Error rethrows the very exception it holds.
    template <typename T>
    static T _unwrap(Result<T> result)
    {
        return valueOrThrow(std::move(result));
    }

private:
    std::shared_ptr<NetworkManager> m_manager;
};
