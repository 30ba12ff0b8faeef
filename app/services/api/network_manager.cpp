/*
 * Defines every manager method through one template. The call's endpoint gets the request's JSON
 * as its body and goes through the client, and a success's body is parsed and decoded into the
 * response model. A transport or status failure comes back as its Error unchanged, while a decode
 * failure is thrown from the task.
 */
#include "services/api/network_manager.h"

#include "model/json_codec.h"
#include "model/json_parse.h"

namespace {

// The answer's JSON object; a DecodeError for an empty body, invalid JSON or
// any other JSON value.
nlohmann::ordered_json answerObject(const QByteArray &body)
{
    auto json = parseJson(body);
    // A discarded value marks a body that did not parse, an empty body included.
    if (json.is_discarded())
        throw DecodeError(QString(), QStringLiteral("the answer is not JSON"));
    JsonCodec::requireObject(json);
    return json;
}

template <typename Call>
QCoro::Task<Result<typename Call::Response>> send(std::shared_ptr<NetworkClient> client, typename Call::Request request)
{
    AuthEndpoint endpoint = Call::endpoint();
    endpoint.body = request.toJson();
    QCoro::Task<Result<HttpReply>> calling = client->call(std::move(endpoint));
    const Result<HttpReply> sent = co_await calling;
    using Decoded = Result<typename Call::Response>;
    // Named as a Result: a bare exception_ptr would make the task itself fail.
    if (const std::exception_ptr error = errorOf(sent))
        co_return Decoded(error);
    nlohmann::ordered_json answer = answerObject(std::get<HttpReply>(sent).body);
    Decoded decoded(Call::Response::fromJson(answer));
    releaseInBackground(std::move(answer));
    co_return std::move(decoded);
}

} // namespace

NetworkManager::NetworkManager(std::shared_ptr<NetworkClient> client)
    : m_client(std::move(client))
{
}

// Only the descriptor, the manager method name and the model types are used; the row's other
// columns are ignored here.
#define VANDRO_DEFINE_MANAGER_METHOD(Call, managerMethod, repositoryMethod, accessor, Request, Response)     \
    QCoro::Task<Result<Response>> NetworkManager::managerMethod(Request request) const                      \
    {                                                                                                        \
        return send<Call>(m_client, std::move(request));                                                     \
    }
VANDRO_REST_CALLS(VANDRO_DEFINE_MANAGER_METHOD)
#undef VANDRO_DEFINE_MANAGER_METHOD
