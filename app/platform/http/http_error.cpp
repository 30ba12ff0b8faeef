#include "platform/http/http_error.h"

#include "model/json_parse.h"

namespace {

QString transportText(QNetworkReply::NetworkError error)
{
    // Every failure in words: a bare number tells the doctor nothing.
    switch (error) {
    case QNetworkReply::NoError:
        return QStringLiteral("no answer");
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
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QStringLiteral("network unavailable");
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("network failure");
    case QNetworkReply::ProxyConnectionRefusedError:
        return QStringLiteral("the proxy refused the connection");
    case QNetworkReply::ProxyConnectionClosedError:
        return QStringLiteral("the proxy closed the connection");
    case QNetworkReply::ProxyNotFoundError:
        return QStringLiteral("proxy not found");
    case QNetworkReply::ProxyTimeoutError:
        return QStringLiteral("the proxy timed out");
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("the proxy asks for a sign-in");
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("proxy failure");
    case QNetworkReply::ContentAccessDenied:
        return QStringLiteral("access denied");
    case QNetworkReply::ContentOperationNotPermittedError:
        return QStringLiteral("operation not permitted");
    case QNetworkReply::ContentNotFoundError:
        return QStringLiteral("not found");
    case QNetworkReply::AuthenticationRequiredError:
        return QStringLiteral("sign-in required");
    case QNetworkReply::ContentReSendError:
        return QStringLiteral("the request could not be sent again");
    case QNetworkReply::ContentConflictError:
        return QStringLiteral("conflict with the current state");
    case QNetworkReply::ContentGoneError:
        return QStringLiteral("no longer available");
    case QNetworkReply::UnknownContentError:
        return QStringLiteral("the server refused the request");
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("unsupported protocol");
    case QNetworkReply::ProtocolInvalidOperationError:
        return QStringLiteral("invalid request");
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("the answer broke the protocol");
    case QNetworkReply::InternalServerError:
        return QStringLiteral("server error");
    case QNetworkReply::OperationNotImplementedError:
        return QStringLiteral("not supported by the server");
    case QNetworkReply::ServiceUnavailableError:
        return QStringLiteral("service unavailable");
    case QNetworkReply::UnknownServerError:
        return QStringLiteral("server failure");
    }
    return QStringLiteral("network failure");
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

HttpError::HttpError(const QString &method, const QUrl &url, QNetworkReply::NetworkError transportError,
                     const QString &reason)
    : std::runtime_error(failureText(method, redactedUrl(url), reason.isEmpty() ? transportText(transportError) : reason))
    , m_method(method)
    , m_url(redactedUrl(url))
    , m_transportError(transportError)
{
}

nlohmann::ordered_json HttpError::decodeBody(const QByteArray &body)
{
    auto decoded = parseJson(body);
    if (decoded.is_discarded())
        return nlohmann::ordered_json(body.toStdString());
    return decoded;
}
