#pragma once

#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <stdexcept>

// The URL as it may appear in a message: scheme, host, port and path, never
// the query (API keys, auth tokens) or user info.
QString redactedUrl(const QUrl &url);

// Who a request went to and about what, as the doctor knows them, for a
// message: "the storage server for "report.pdf"", "the server for
// list-patient"; never the address.
QString requestSubject(const QUrl &url);

// A failed HTTP exchange: a transport failure (status 0) or an answer whose
// status the caller does not accept. Its text is for the doctor: which
// service failed on what, and how ("The storage server answered 500 for
// "report.pdf"", "The request to the server for list-patient failed: timed
// out"); it never holds an address, a query, headers, tokens or the request
// body. The request itself, method and address without its query, goes to
// the developer log when the error is made.
class HttpError : public std::runtime_error {
public:
    // An answer with a status the caller does not accept; `body` is the
    // decoded JSON body, or the body's text when it is not JSON.
    HttpError(const QString &method, const QUrl &url, int status, nlohmann::ordered_json body);
    // No answer: the connection failed or broke off. `reason` names the
    // failure in words where `transportError` alone has none (empty: the
    // words of `transportError`).
    HttpError(const QString &method, const QUrl &url, QNetworkReply::NetworkError transportError,
              const QString &reason = QString());

    const QString &method() const { return m_method; }
    const QString &url() const { return m_url; }
    int status() const { return m_status; }   // 0 without an answer
    const nlohmann::ordered_json &body() const { return m_body; }
    QNetworkReply::NetworkError transportError() const { return m_transportError; }
    QString text() const { return QString::fromUtf8(what()); }
    // How it failed, without what it was about, for a text that names the
    // file itself: "the server closed the connection", "the storage server
    // answered 500".
    const QString &reason() const { return m_reason; }

    // Decodes an answer body for `body()`: JSON when it parses, else its text.
    static nlohmann::ordered_json decodeBody(const QByteArray &body);

private:
    QString m_method;
    QString m_url;
    int m_status = 0;
    nlohmann::ordered_json m_body;
    QNetworkReply::NetworkError m_transportError = QNetworkReply::NoError;
    QString m_reason;
};
