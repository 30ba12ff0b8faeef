#include "services/api/http_reply.h"

#include <QCoroNetworkReply>

namespace {

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

// The reply emits finished() before it is done with itself.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

QCoro::Task<HttpReply> HttpReply::send(std::shared_ptr<QNetworkAccessManager> network, QNetworkRequest request,
                                       QByteArray verb, QByteArray body)
{
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(network->sendCustomRequest(request, verb, body));
    co_await reply.get();
    HttpReply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.error = reply->error();
    co_return result;
}

bool HttpReply::isSuccess() const
{
    return isSuccessStatus(status) && error == QNetworkReply::NoError;
}

bool HttpReply::isTransportFailure() const
{
    if (status == 0)
        return true;
    if (error == QNetworkReply::NoError)
        return false;
    // A 2xx answer only fails when its transfer broke; for other statuses
    // the content, protocol and server errors just restate the status.
    return isSuccessStatus(status) || error < QNetworkReply::ContentAccessDenied;
}

HttpError HttpReply::failure(const QString &verb, const QUrl &url) const
{
    if (isTransportFailure())
        return HttpError(verb, url, error == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : error);
    return HttpError(verb, url, status, HttpError::decodeBody(body));
}
