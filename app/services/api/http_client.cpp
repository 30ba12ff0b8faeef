/*
 * Builds each request from the base URL, headers and redirect limits, and lets the request hook
 * amend it. A static coroutine then runs the exchange and passes any failure through the error
 * hook before throwing it.
 */
#include "services/api/http_client.h"

HttpClient::HttpClient(QString baseUrl)
    : m_baseUrl(std::move(baseUrl))
    , m_network(std::make_shared<QNetworkAccessManager>())
{
}

void HttpClient::setRequestHook(RequestHook hook)
{
    m_requestHook = std::move(hook);
}

void HttpClient::setErrorHook(ErrorHook hook)
{
    m_errorHook = std::move(hook);
}

QCoro::Task<HttpReply> HttpClient::send(QByteArray verb, QString path, Headers headers, QByteArray body) const
{
    QNetworkRequest request(joinUrl(m_baseUrl, path));
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    if (m_requestHook)
        m_requestHook(request);
    // The exchange keeps what it needs, so it may outlive this client.
    return exchange(m_network, std::move(request), std::move(verb), std::move(body), m_errorHook);
}

// Static and given its own copies of the manager and hook, so no member of the client is read once
// the exchange has suspended.
QCoro::Task<HttpReply> HttpClient::exchange(std::shared_ptr<QNetworkAccessManager> network, QNetworkRequest request,
                                            QByteArray verb, QByteArray body, ErrorHook onError)
{
    const HttpReply reply = co_await HttpReply::send(network, request, verb, body);
    if (reply.isSuccess())
        co_return reply;
    // The error is built before the hook runs, so the hook and the caller see the same failure; if
    // the hook throws, its exception replaces this one.
    const HttpError failure = reply.failure(QString::fromLatin1(verb), request.url());
    if (onError)
        co_await onError(failure);
    throw failure;
}

QUrl HttpClient::joinUrl(const QString &baseUrl, const QString &path)
{
    QString url = baseUrl + path;
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    const qsizetype from = schemeEnd < 0 ? 0 : schemeEnd + 3;
    QString rest = url.mid(from);
    // Repeated because a single pass turns "///" into "//".
    while (rest.contains(QLatin1String("//")))
        rest.replace(QLatin1String("//"), QLatin1String("/"));
    return QUrl(url.left(from) + rest);
}
