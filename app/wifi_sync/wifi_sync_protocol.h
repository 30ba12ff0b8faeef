#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

// The wire format of the phone's transfer server: addresses, request URLs,
// the receipt body and the decoding of JSON answers.
class WifiSyncProtocol {
public:
    static constexpr int defaultPort = 8765;
    // Larger JSON answers are refused rather than held in memory.
    static constexpr qint64 maxJsonBytes = 64 * 1024 * 1024;

    // "http://" + the host text unchanged + ":" + the port.
    static QString baseUrl(const QString &host, int port);
    // True for an IPv4 literal or a host name (letters, digits, "-" and
    // "." only): anything else could name another port, path or user.
    static bool isValidHost(const QString &host);

    // base + "/api/handshake" and the like.
    static QUrl requestUrl(const QString &baseUrl, const char *path);
    // base + "/api/download?path=" + the path as a query component: UTF-8,
    // everything but A-Z a-z 0-9 - . _ ~ as upper-case %XX, a space as "+".
    static QUrl downloadUrl(const QString &baseUrl, const QString &remotePath);
    // {"path":<path>,"delete":true}, the members in this order, UTF-8.
    static QByteArray confirmBody(const QString &remotePath);

    // The value as a 64-bit integer; none for another type or a fraction.
    static std::optional<qint64> integerValue(const QJsonValue &value);

    // Decodes a JSON answer by the charset of its Content-Type:
    // application/json without one is UTF-8, a charset parameter names the
    // charset, anything else (no header included) is ISO-8859-1. Throws
    // AppException for an unknown charset, bytes invalid in it, or text that
    // is not JSON.
    static QJsonDocument decodeJson(const QByteArray &body, const QByteArray &contentType);
};
