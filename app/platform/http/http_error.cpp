#include "platform/http/http_error.h"

namespace {

QString transportText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("host not found");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("timed out");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("cancelled");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("secure connection failed");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("too many redirects");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("redirect refused");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return QStringLiteral("network unavailable");
    default:
        return QStringLiteral("network error %1").arg(int(error));
    }
}

std::string failureText(const QString &method, const QString &url, const QString &reason)
{
    return QStringLiteral("HttpError: %1 %2 failed: %3").arg(method, url, reason).toStdString();
}

} // namespace

QString redactedUrl(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

HttpError::HttpError(const QString &method, const QUrl &url, int status, nlohmann::ordered_json body)
    : std::runtime_error(failureText(method, redactedUrl(url), QStringLiteral("status %1").arg(status)))
    , m_method(method)
    , m_url(redactedUrl(url))
    , m_status(status)
    , m_body(std::move(body))
{
}

HttpError::HttpError(const QString &method, const QUrl &url, QNetworkReply::NetworkError transportError)
    : std::runtime_error(failureText(method, redactedUrl(url), transportText(transportError)))
    , m_method(method)
    , m_url(redactedUrl(url))
    , m_transportError(transportError)
{
}

nlohmann::ordered_json HttpError::decodeBody(const QByteArray &body)
{
    auto decoded = nlohmann::ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (decoded.is_discarded())
        return nlohmann::ordered_json(body.toStdString());
    return decoded;
}
