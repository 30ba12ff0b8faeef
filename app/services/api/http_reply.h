#pragma once

#include "platform/http/http_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

// How one HTTP exchange ended: the answer's status and body, or the
// transport failure that cut it short.
struct HttpReply {
    int status = 0; // 0 without an answer
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;

    // Sends `request` with `verb` and `body` (every verb carries its body,
    // DELETE included) and completes when the exchange has ended.
    static QCoro::Task<HttpReply> send(std::shared_ptr<QNetworkAccessManager> network, QNetworkRequest request,
                                       QByteArray verb, QByteArray body);

    // A complete answer with a status from 200 to 299.
    bool isSuccess() const;
    // No complete answer: refused, broken off or redirected where it may not go.
    bool isTransportFailure() const;
    // The HttpError of an exchange that is no success.
    HttpError failure(const QString &verb, const QUrl &url) const;
};
