#pragma once

#include "services/api/auth_endpoint.h"
#include "services/api/http_client.h"
#include "services/api/http_reply.h"
#include "services/api/result.h"

#include <QCoroTask>

#include <memory>

// Sends one REST endpoint and turns the outcome into a Result: the 2xx
// answer, or whatever was thrown on the way (as a rule the HttpError).
class NetworkClient {
public:
    explicit NetworkClient(std::shared_ptr<HttpClient> http);

    const QString &baseUrl() const { return m_http->baseUrl(); }

    // Never throws. Headers: "Content-Type: application/json" first, then
    // the endpoint's own; the body is the endpoint's JSON, for every verb.
    QCoro::Task<Result<HttpReply>> call(AuthEndpoint endpoint) const;

private:
    std::shared_ptr<HttpClient> m_http;
};
