/*
 * Turns an endpoint into the HTTP client's send arguments and catches anything the send throws, so
 * callers get a Result instead of an exception.
 */
#include "services/api/network_client.h"

namespace {

HttpClient::Headers headersOf(const AuthEndpoint &endpoint)
{
    HttpClient::Headers headers;
    // Content-Type goes first, so an endpoint header of the same name comes later in the list and
    // replaces it.
    headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    for (auto it = endpoint.headers.cbegin(); it != endpoint.headers.cend(); ++it)
        headers.append({it.key().toUtf8(), it.value().toString().toUtf8()});
    return headers;
}

QByteArray bodyOf(const AuthEndpoint &endpoint)
{
    // An endpoint without a body sends an empty payload, not the text "null".
    return endpoint.body ? QByteArray::fromStdString(endpoint.body->dump()) : QByteArray();
}

} // namespace

NetworkClient::NetworkClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QCoro::Task<Result<HttpReply>> NetworkClient::call(AuthEndpoint endpoint) const
{
    // The local copy keeps the HTTP client alive across the suspension even if this NetworkClient
    // is destroyed meanwhile.
    const std::shared_ptr<HttpClient> http = m_http;
    std::exception_ptr failure;
    try {
        QCoro::Task<HttpReply> sending = http->send(httpVerb(endpoint.method), endpoint.path, headersOf(endpoint),
                                                    bodyOf(endpoint));
        HttpReply reply = co_await sending;
        co_return Result<HttpReply>(std::move(reply));
    } catch (...) {
        failure = std::current_exception();
    }
    // Named as a Result: a bare exception_ptr would make the task itself fail.
    co_return Result<HttpReply>(failure);
}
