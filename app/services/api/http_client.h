#pragma once

#include "platform/http/http_error.h"
#include "services/api/http_reply.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

// The HTTP client of the REST server: one network access manager bound to
// the base URL, with a hook that may add to every request and one that sees
// every failure. No time-out, no retry; redirects are followed at most five
// times and only within the origin, so a bearer token never leaves its host.
class HttpClient {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    using RequestHook = std::function<void(QNetworkRequest &)>;
    using ErrorHook = std::function<QCoro::Task<>(HttpError)>;

    static constexpr int maxRedirects = 5;

    explicit HttpClient(QString baseUrl);

    const QString &baseUrl() const { return m_baseUrl; }

    // Runs for every request just before it is sent.
    void setRequestHook(RequestHook hook);
    // Runs for every failed request (transport failure or a status outside
    // 200 to 299) and is awaited before the failure reaches the caller.
    void setErrorHook(ErrorHook hook);

    // Sends `body` with `verb` to the base URL joined with `path`, with
    // `headers` in order (a later equal name replaces the earlier value).
    // Gives the 2xx answer; otherwise throws the HttpError.
    QCoro::Task<HttpReply> send(QByteArray verb, QString path, Headers headers, QByteArray body) const;

    // The base URL followed by the path, every "//" after the scheme's "://"
    // reduced to "/": "https://h/api/" + "/v1/x" gives "https://h/api/v1/x".
    static QUrl joinUrl(const QString &baseUrl, const QString &path);

private:
    static QCoro::Task<HttpReply> exchange(std::shared_ptr<QNetworkAccessManager> network, QNetworkRequest request,
                                           QByteArray verb, QByteArray body, ErrorHook onError);

    QString m_baseUrl;
    std::shared_ptr<QNetworkAccessManager> m_network;
    RequestHook m_requestHook;
    ErrorHook m_errorHook;
};
