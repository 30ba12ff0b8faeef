#include "wifi_sync/peer_transport.h"

#include "platform/http/http_error.h"
#include "utils/app_exception.h"
#include "wifi_sync/wifi_sync_protocol.h"

#include <QCoroNetworkReply>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <exception>
#include <memory>

namespace {

// How much of a download Qt may hold before it stops reading the socket.
constexpr qint64 readBufferSize = 1024 * 1024;

// Deletes a reply from the event loop: the coroutine that awaited it may
// resume inside the reply's own signal.
struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

int statusOf(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Aborting from inside one of the reply's signals, or from a timer the
// resumed coroutine may delete, is not safe; the event loop does it.
void abortLater(QNetworkReply *reply)
{
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

QNetworkRequest peerRequest(const QUrl &url, PeerTransport::Duration inactivity)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(int(inactivity.count()));
    return request;
}

// Aborts the reply when `deadline` passes; `expired` tells whether it did.
// The timer is the reply's child, so it ends with it.
void armDeadline(QNetworkReply *reply, PeerTransport::Duration deadline, std::shared_ptr<bool> expired)
{
    if (deadline.count() <= 0)
        return;
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, expired] {
        *expired = true;
        abortLater(reply);
    });
    timer->start(deadline);
}

// Throws HttpError when the exchange did not bring a complete answer: no
// connection, a body that broke off, a time-out. Qt's other errors are its
// readings of the status, which the caller judges.
void checkTransport(const QNetworkReply *reply, const char *verb, bool expired)
{
    const QString method = QString::fromLatin1(verb);
    const QNetworkReply::NetworkError error = reply->error();
    // The inactivity limit ends a transfer as a cancellation.
    if (expired || error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw HttpError(method, reply->url(), QNetworkReply::TimeoutError);
    if (error == QNetworkReply::NoError)
        return;
    if (statusOf(reply) == 0 || error < QNetworkReply::ContentAccessDenied
        || error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure)
        throw HttpError(method, reply->url(), error);
}

} // namespace

PeerTransport::PeerTransport()
{
    // Patient files must never travel through a proxy named by http_proxy.
    m_network.setProxy(QNetworkProxy::NoProxy);
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QCoro::Task<PeerTransport::JsonAnswer> PeerTransport::getJson(QUrl url, Duration deadline, Duration inactivity)
{
    ReplyPtr reply(m_network.get(peerRequest(url, inactivity)));
    QNetworkReply *raw = reply.get();
    auto expired = std::make_shared<bool>(false);
    armDeadline(raw, deadline, expired);

    QByteArray body;
    bool tooLarge = false;
    auto take = [&] {
        const QByteArray data = raw->readAll();
        if (tooLarge || statusOf(raw) != 200)
            return;
        if (body.size() + data.size() > WifiSyncProtocol::maxJsonBytes) {
            tooLarge = true;
            body.clear();
            abortLater(raw);
            return;
        }
        body += data;
    };
    const QMetaObject::Connection reading = QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
    co_await raw;
    take();
    QObject::disconnect(reading);

    if (tooLarge)
        throw AppException(QStringLiteral("The answer is larger than %1 MiB")
                               .arg(WifiSyncProtocol::maxJsonBytes / (1024 * 1024)));
    checkTransport(raw, "GET", *expired);
    JsonAnswer answer;
    answer.status = statusOf(raw);
    if (answer.status == 200)
        answer.json = WifiSyncProtocol::decodeJson(body, raw->rawHeader("Content-Type"));
    co_return answer;
}

QCoro::Task<int> PeerTransport::probe(QUrl url, Duration deadline)
{
    ReplyPtr reply(m_network.get(peerRequest(url, Duration::zero())));
    QNetworkReply *raw = reply.get();
    auto expired = std::make_shared<bool>(false);
    armDeadline(raw, deadline, expired);

    int seen = 0;
    auto headersIn = [&] {
        if (seen != 0 || *expired)
            return;
        seen = statusOf(raw);
        if (seen != 0)
            abortLater(raw);
    };
    const QMetaObject::Connection watching = QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, headersIn);
    co_await raw;
    QObject::disconnect(watching);
    co_return seen;
}

QCoro::Task<PeerTransport::DownloadAnswer> PeerTransport::download(QUrl url, DownloadSink &sink, Duration inactivity)
{
    QNetworkRequest request = peerRequest(url, inactivity);
    // The bytes must arrive as sent, so they can be counted against the length.
    request.setRawHeader("Accept-Encoding", "identity");
    ReplyPtr reply(m_network.get(request));
    QNetworkReply *raw = reply.get();
    raw->setReadBufferSize(readBufferSize);

    DownloadAnswer answer;
    bool begun = false;
    std::exception_ptr failure;
    auto begin = [&] {
        begun = true;
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            answer.contentLength = length.toLongLong();
        sink.begin(answer.contentLength);
    };
    auto take = [&] {
        const QByteArray data = raw->readAll();
        if (failure || statusOf(raw) != 200)
            return;
        try {
            if (!begun)
                begin();
            if (!data.isEmpty()) {
                answer.received += data.size();
                sink.write(data);
            }
        } catch (...) {
            failure = std::current_exception();
            abortLater(raw);
        }
    };
    const QMetaObject::Connection reading = QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
    co_await raw;
    take();
    QObject::disconnect(reading);

    if (failure)
        std::rethrow_exception(failure);
    checkTransport(raw, "GET", false);
    answer.status = statusOf(raw);
    if (answer.status == 200 && !begun)
        begin();
    co_return answer;
}

QCoro::Task<int> PeerTransport::post(QUrl url, QByteArray contentType, QByteArray body, Duration inactivity)
{
    QNetworkRequest request = peerRequest(url, inactivity);
    request.setRawHeader("Content-Type", contentType);
    ReplyPtr reply(m_network.post(request, body));
    co_await reply.get();
    checkTransport(reply.get(), "POST", false);
    co_return statusOf(reply.get());
}
