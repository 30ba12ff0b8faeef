/*
 * A blocking HTTP client for tests. send puts raw headers on a QNetworkRequest, starts a coroutine
 * that issues any verb through sendCustomRequest, and waits on it with QCoro::waitFor. sendJson
 * serialises the body, adds the JSON content type and a bearer header when a token is given, and
 * calls send.
 */
#include "json_client.h"

#include <QCoroNetworkReply>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

QCoro::Task<JsonReply> exchange(QNetworkAccessManager &network, QNetworkRequest request, QByteArray verb,
                                QByteArray body)
{
    // The unique_ptr owns the reply and deletes it when the coroutine finishes.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
    co_await reply.get();
    JsonReply result;
    // With no HTTP status, such as on a failed connection, the invalid attribute gives 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    co_return result;
}

} // namespace

nlohmann::ordered_json JsonReply::json() const
{
    // With exceptions off, non-JSON text yields a discarded value instead of throwing.
    return nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
}

JsonClient::JsonClient()
{
    // Tests talk only to servers on 127.0.0.1, never through a proxy.
    m_network.setProxy(QNetworkProxy::NoProxy);
}

JsonReply JsonClient::send(const QByteArray &verb, const QString &url, const QByteArray &body, const Headers &headers)
{
    QNetworkRequest request{QUrl(url)};
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return QCoro::waitFor(exchange(m_network, request, verb, body));
}

JsonReply JsonClient::sendJson(const QByteArray &verb, const QString &url, const nlohmann::ordered_json &body,
                               const std::string &bearer)
{
    Headers headers{{"Content-Type", "application/json"}};
    if (!bearer.empty())
        headers.append({"Authorization", QByteArray::fromStdString("Bearer " + bearer)});
    return send(verb, url, QByteArray::fromStdString(body.dump()), headers);
}
