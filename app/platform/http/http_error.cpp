/*
 * Turns a failed HTTP exchange into an exception whose message says who answered and about what,
 * in words a user can read. subjectOf reads the URL. A storage path yields its file's last name, a
 * path ending in ".json" yields the database key, and any other path yields its call. subjectText
 * and capitalised then phrase that. Each HttpError constructor logs the redacted URL at debug
 * level, then keeps the method, the redacted URL, the status or transport error, and a short
 * reason. decodeBody keeps a body as JSON when it parses, and otherwise as one JSON string.
 */
#include "platform/http/http_error.h"

#include "model/json_parse.h"
#include "utils/logging.h"
#include "utils/path_text.h"

#include <QRegularExpression>
#include <QUrlQuery>

VANDRO_LOGGING_CATEGORY(lcHttp, "vandro.http")

namespace {

// Each error the switch lists gets its own phrase. NoError reads as "no answer", since no
// transport error was set yet the exchange still failed.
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
    // Reached only by a value the switch does not list, so every error still ends in words.
    return QStringLiteral("network failure");
}

// The last name of a path; a listing's prefix ends in "/".
QString lastSegment(QString path)
{
    // Trailing slashes go first, so a listing prefix such as "docs/trips/" yields "trips" rather
    // than an empty name.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return pathText::lastSegment(path);
}

// Who answered and about what, as the doctor knows them.
struct Subject {
    QString service;
    QString target; // empty: the request names nothing the doctor knows
};

// A query value as it was meant: the store's own upload addresses are form
// encoded, where "+" is a space (a "+" of the name travels as "%2B").
QString formValue(const QUrlQuery &query, const QString &key)
{
    // The value is taken still encoded, so "+" can become a space before "%2B" is decoded to a
    // real "+". Decoding first would turn both into spaces. For example, "a+b%2Bc" gives "a b+c".
    QByteArray value = query.queryItemValue(key, QUrl::FullyEncoded).toUtf8();
    value.replace('+', ' ');
    return QUrl::fromPercentEncoding(value);
}

// A storage request names its file in its path, or, for an upload or a
// listing, in its query; a database request names its key and any other
// request its call (after the colon of "accounts:signUp").
Subject subjectOf(const QUrl &url)
{
    // This matches "/v0/b/<bucket>/o" with an optional "/<object>". It runs on the encoded path,
    // so an object's "%2F" stays inside the one captured segment.
    static const QRegularExpression storagePath(QStringLiteral("^/v0/b/[^/]+/o(?:/(.*))?$"));
    const QRegularExpressionMatch storage = storagePath.match(url.path(QUrl::FullyEncoded));
    if (storage.hasMatch()) {
        // The object's path is one encoded segment: decoded only once cut out.
        QString object = QUrl::fromPercentEncoding(storage.captured(1).toUtf8());
        const QUrlQuery query(url);
        // "name" is tried before "prefix". Each is read only while no object name has been found
        // yet, from the path or from an earlier key.
        for (const QString &key : {QStringLiteral("name"), QStringLiteral("prefix")}) {
            if (object.isEmpty())
                object = formValue(query, key);
        }
        const QString name = lastSegment(object);
        // The target is quoted, so a storage path ".../o/docs%2Fcat.png" gives the target
        // "\"cat.png\"". With no name at all, the target stays empty.
        return {QStringLiteral("the storage server"), name.isEmpty() ? QString() : QStringLiteral("\"%1\"").arg(name)};
    }
    // For example, "/users/ab.json" gives the database target "ab", and "/v1/accounts:signUp"
    // gives the call "signUp". section with -1 returns the whole segment when it has no colon.
    const QString call = lastSegment(url.path(QUrl::FullyDecoded));
    if (call.endsWith(QStringLiteral(".json")))
        return {QStringLiteral("the database"), call.chopped(5)};
    return {QStringLiteral("the server"), call.section(QLatin1Char(':'), -1)};
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The subject's text: the service, then " for " and the target, if any.
QString subjectText(const Subject &subject)
{
    return subject.target.isEmpty() ? subject.service : subject.service + QStringLiteral(" for ") + subject.target;
}

std::string statusText(const QString &method, const QUrl &url, int status)
{
    // The redacted URL keeps query values, fragments and user info out of the debug log.
    qCDebug(lcHttp).noquote() << method << redactedUrl(url) << "failed: status" << status;
    const Subject subject = subjectOf(url);
    // For example, status 404 on a storage path for "docs/cat.png" reads: The storage server
    // answered 404 for "cat.png".
    QString text = capitalised(subject.service) + QStringLiteral(" answered %1").arg(status);
    if (!subject.target.isEmpty())
        text += QStringLiteral(" for ") + subject.target;
    return text.toStdString();
}

std::string transportFailureText(const QString &method, const QUrl &url, const QString &reason)
{
    qCDebug(lcHttp).noquote() << method << redactedUrl(url) << "failed:" << reason;
    // For example: The request to the database for ab failed: timed out.
    return (QStringLiteral("The request to ") + subjectText(subjectOf(url)) + QStringLiteral(" failed: ") + reason)
        .toStdString();
}

} // namespace

QString requestSubject(const QUrl &url)
{
    return subjectText(subjectOf(url));
}

QString redactedUrl(const QUrl &url)
{
    // Only the scheme, host, port and path survive. Both the log lines and m_url use this form.
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

// The message is built with the full URL, which gives the target. m_url keeps only the redacted
// one. m_reason holds the service and status without the target.
HttpError::HttpError(const QString &method, const QUrl &url, int status, nlohmann::ordered_json body)
    : std::runtime_error(statusText(method, url, status))
    , m_method(method)
    , m_url(redactedUrl(url))
    , m_status(status)
    , m_body(std::move(body))
    , m_reason(subjectOf(url).service + QStringLiteral(" answered %1").arg(status))
{
}

// An empty reason is replaced by the words for transportError, in both the message and m_reason,
// so the two always agree.
HttpError::HttpError(const QString &method, const QUrl &url, QNetworkReply::NetworkError transportError,
                     const QString &reason)
    : std::runtime_error(transportFailureText(method, url, reason.isEmpty() ? transportText(transportError) : reason))
    , m_method(method)
    , m_url(redactedUrl(url))
    , m_transportError(transportError)
    , m_reason(reason.isEmpty() ? transportText(transportError) : reason)
{
}

nlohmann::ordered_json HttpError::decodeBody(const QByteArray &body)
{
    // A body that does not parse as JSON comes back as a discarded value, which the check below
    // catches.
    auto decoded = parseJson(body);
    if (decoded.is_discarded())
        return nlohmann::ordered_json(body.toStdString());
    return decoded;
}
