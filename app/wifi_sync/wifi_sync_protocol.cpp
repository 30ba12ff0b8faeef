/*
 * Builds the server's addresses, request URLs and receipt body, checks host text, reads JSON
 * integers and decodes JSON answers, keeping no state. A JSON answer passes through
 * parseMediaType, which splits the Content-Type into a lower-cased type and an optional charset,
 * then decodeText, which picks the charset and decodes the bytes, then fromJson. Each failure
 * along that path ends as an AppException.
 */
#include "wifi_sync/wifi_sync_protocol.h"

#include "utils/app_exception.h"

#include <QJsonArray>
#include <QJsonParseError>
#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVariant>

namespace {

struct MediaType {
    QByteArray type;                  // lower case, no parameters
    std::optional<QByteArray> charset;
};

// Parameters other than charset, or lacking "=", are skipped, and a later charset overrides an
// earlier one.
MediaType parseMediaType(const QByteArray &header)
{
    MediaType parsed;
    const QList<QByteArray> parts = header.split(';');
    parsed.type = parts.first().trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        // Quotes are stripped only in pairs: charset="utf-8" gives utf-8, while a lone quote
        // stays.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        parsed.charset = value;
    }
    return parsed;
}

QString decodeText(const QByteArray &body, const QByteArray &contentType)
{
    const MediaType media = parseMediaType(contentType);
    // For example, "Application/JSON" without a charset matches after lower-casing and gets UTF-8,
    // while "text/plain" keeps the default.
    QByteArray charset = "ISO-8859-1";
    if (media.charset)
        charset = *media.charset;
    else if (media.type == "application/json")
        charset = "UTF-8";
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        throw AppException(QStringLiteral("Unknown charset \"%1\" in the answer").arg(QString::fromLatin1(charset)));
    QString text = decoder.decode(body);
    // Bytes that are invalid in the charset, such as a lone 0xFF under UTF-8, show only through
    // hasError after decoding.
    if (decoder.hasError())
        throw AppException(QStringLiteral("The answer is not valid %1 text").arg(QString::fromLatin1(charset)));
    return text;
}

} // namespace

QString WifiSyncProtocol::baseUrl(const QString &host, int port)
{
    return QStringLiteral("http://") + host + QLatin1Char(':') + QString::number(port);
}

bool WifiSyncProtocol::isValidHost(const QString &host)
{
    // Each dot-separated label has 1 to 63 characters, starts and ends with a letter or digit, and
    // has hyphens only inside; the anchored pattern must cover the whole text.
    static const QRegularExpression label(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*")));
    // Dotted IPv4 literals are host names by this pattern too.
    return host.size() <= 253 && label.match(host).hasMatch();
}

QUrl WifiSyncProtocol::requestUrl(const QString &baseUrl, const char *path)
{
    return QUrl(baseUrl + QLatin1String(path), QUrl::StrictMode);
}

QUrl WifiSyncProtocol::downloadUrl(const QString &baseUrl, const QString &remotePath)
{
    // QUrlQuery would leave "/" and "+" raw and write a space as %20.
    QByteArray query = QUrl::toPercentEncoding(remotePath);
    query.replace("%20", "+");
    return QUrl(baseUrl + QStringLiteral("/api/download?path=") + QString::fromLatin1(query), QUrl::StrictMode);
}

QByteArray WifiSyncProtocol::confirmBody(const QString &remotePath)
{
    // QJsonObject sorts its keys, and the peer reads "path" first; a
    // one-element array serves as the string escaper.
    const QByteArray array = QJsonDocument(QJsonArray{remotePath}).toJson(QJsonDocument::Compact);
    const QByteArray escaped = array.mid(1, array.size() - 2);
    return "{\"path\":" + escaped + ",\"delete\":true}";
}

std::optional<qint64> WifiSyncProtocol::integerValue(const QJsonValue &value)
{
    // Integral numbers up to 64 bits parse as integers, others as doubles.
    const QVariant number = value.toVariant();
    // For example, 4096 gives 4096, while 1.5 or the string "4096" gives none.
    if (value.isDouble() && number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    return std::nullopt;
}

QJsonDocument WifiSyncProtocol::decodeJson(const QByteArray &body, const QByteArray &contentType)
{
    const QString text = decodeText(body, contentType);
    QJsonParseError parseError;
    // fromJson takes UTF-8, so the decoded text is re-encoded and a Latin-1 body parses with its
    // characters intact.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw AppException(QStringLiteral("The answer is not JSON: %1").arg(parseError.errorString()));
    return document;
}
