/*
 * Carries the HTTP exchanges of the storage and database clients. Ordinary requests take turns
 * over a small set of Qt network managers. Streamed file uploads go through a libcurl transfer of
 * their own. send picks the next manager, starts the request by its verb and hands the reply to
 * finish, which links a cancel token to abort, waits, reads status, body and headers, logs the
 * exchange and lets check turn a transport failure or non-2xx status into HttpError. sendFileSlice
 * applies the same status rules to a libcurl answer, and json decodes a reply body for callers.
 */
#include "platform/firebase/firebase_transport.h"

#include "model/json_parse.h"
#include "platform/firebase/file_slice_device.h"
#include "platform/firebase/firebase_logging.h"
#include "platform/firebase/transfer_cancel_token.h"
#include "platform/http/http_error.h"
#include "platform/http/origin_policy.h"
#include "utils/app_exception.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QNetworkProxy>

namespace {

bool isLoopback(const QUrl &url)
{
    return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
}

// 0 when no status line arrived, because the attribute is then invalid and toInt gives 0;
// isTransportFailure treats that 0 as a failure without an answer.
int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Failures without a complete answer: no connection, a broken-off body, a
// cancelled exchange, a protocol failure. The other errors QNetworkReply
// reports are its readings of the status code, which the status tells.
bool isTransportFailure(QNetworkReply::NetworkError error, int status)
{
    if (error == QNetworkReply::NoError)
        return false;
    // The connection and proxy error codes sort below ContentAccessDenied in Qt's enum. E.g.
    // RemoteHostClosedError after a 200 status counts as a transport failure, while
    // ContentNotFoundError with status 404 does not and is reported by its status instead.
    return status == 0 || error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolUnknownError
        || error == QNetworkReply::ProtocolFailure || error == QNetworkReply::ContentReSendError;
}

// Applied to every manager by the constructor, so whichever manager network() hands out behaves
// the same.
void configure(QNetworkAccessManager &network, const QUrl &origin)
{
    // The services answer directly; a redirect is an unexpected answer.
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Large transfers may take long; callers cancel what they no longer want.
    network.setTransferTimeout(0);
    // The local stack must never be reached through a proxy from the environment.
    if (isLoopback(origin))
        network.setProxy(QNetworkProxy::NoProxy);
}

} // namespace

// Case-insensitive linear search: the first match wins when a name repeats, and an absent header
// gives a null array.
QByteArray FirebaseTransport::Reply::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

void FirebaseTransport::ReplyDeleter::operator()(QNetworkReply *reply) const
{
    if (reply)
        reply->deleteLater();
}

// The origin is normalised first, so a trailing slash, query or fragment never reaches the origin
// check or the URLs built from origin(); requireSecureOrigin throws before the managers are
// configured.
FirebaseTransport::FirebaseTransport(const QUrl &origin)
    : m_origin(origin.adjusted(QUrl::StripTrailingSlash | QUrl::RemoveQuery | QUrl::RemoveFragment))
{
    requireSecureOrigin(m_origin);
    for (QNetworkAccessManager &network : m_networks)
        configure(network, m_origin);
}

bool FirebaseTransport::bypassesProxy() const
{
    return isLoopback(m_origin);
}

// Round robin: with managerCount 3, successive calls return managers 0, 1, 2, 0, …, which spreads
// concurrent exchanges over the managers' connection limits.
QNetworkAccessManager &FirebaseTransport::network()
{
    QNetworkAccessManager &next = m_networks[m_nextNetwork];
    m_nextNetwork = (m_nextNetwork + 1) % managerCount;
    return next;
}

bool FirebaseTransport::isSameOrigin(const QUrl &url) const
{
    return url.scheme().compare(m_origin.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(m_origin.host(), Qt::CaseInsensitive) == 0
        && url.port(m_origin.scheme() == QLatin1String("https") ? 443 : 80)
        == m_origin.port(m_origin.scheme() == QLatin1String("https") ? 443 : 80);
}

// The request carries the same no-redirect and no-time-out settings as the managers, so they hold
// whichever manager sends it.
QNetworkRequest FirebaseTransport::request(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(0);
    return request;
}

// Only the verb, URL and raw headers carry over; attributes set on the QNetworkRequest do not, and
// the caller attaches the body.
CurlTransfer::Request FirebaseTransport::curlRequest(const QNetworkRequest &request, const QByteArray &verb) const
{
    CurlTransfer::Request exchange;
    exchange.method = verb;
    exchange.url = request.url();
    for (const QByteArray &name : request.rawHeaderList())
        exchange.headers.append({name, request.rawHeader(name)});
    exchange.noProxy = bypassesProxy();
    return exchange;
}

QCoro::Task<FirebaseTransport::Reply> FirebaseTransport::send(QNetworkRequest request, QByteArray verb, QByteArray body,
                                                              TransferCancelToken *cancel)
{
    // A token cancelled already has emitted its signal and would never abort the reply, so the
    // exchange fails here before any request is made.
    if (cancel && cancel->isCancelled())
        throw HttpError(QString::fromLatin1(verb), request.url(), QNetworkReply::OperationCanceledError);
    const QPointer<TransferCancelToken> watched(cancel);
    QNetworkReply *reply = nullptr;
    QNetworkAccessManager &through = network();
    // GET and DELETE go through their own calls and drop `body`; every other verb sends it through
    // sendCustomRequest.
    if (verb == "GET")
        reply = through.get(request);
    else if (verb == "DELETE")
        reply = through.deleteResource(request);
    else
        reply = through.sendCustomRequest(request, verb, body);
    co_return co_await finish(ReplyPtr(reply), verb, watched);
}

QCoro::Task<FirebaseTransport::Reply> FirebaseTransport::sendFileSlice(QNetworkRequest request, QByteArray verb,
                                                                       QString localFilePath, qint64 offset,
                                                                       qint64 length)
{
    // The slice device and the transfer live in this coroutine frame until the answer arrives,
    // which they must: the worker thread reads the device while this coroutine waits.
    FileSliceDevice body(localFilePath, offset, length);
    if (!body.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Cannot read %1: %2").arg(localFilePath, body.errorString()));
    // A transfer of its own for this one exchange, so its worker thread and connections end with
    // the call.
    CurlTransfer transfer;
    CurlTransfer::Request upload = curlRequest(request, verb);
    upload.body = &body;
    QFuture<CurlTransfer::Answer> answering = transfer.start(upload).answer;
    const CurlTransfer::Answer answer = co_await answering;
    const QString method = QString::fromLatin1(verb);
    if (answer.transportError != QNetworkReply::NoError) {
        qCDebug(lcFirebase).noquote() << verb << redactedUrl(request.url()) << "failed:" << int(answer.transportError);
        // The body stops the exchange only when the file cannot be read.
        if (answer.transportError == QNetworkReply::OperationCanceledError)
            throw AppException(QStringLiteral("Cannot read %1: %2").arg(localFilePath, body.errorString()));
        // Any other transport failure, a broken connection for example, becomes an HttpError
        // without a status, as finish reports one.
        throw HttpError(method, request.url(), answer.transportError);
    }
    qCDebug(lcFirebase).noquote() << verb << redactedUrl(request.url()) << "->" << answer.status;
    // The 2xx rule of check, applied here because this path has no QNetworkReply to check.
    if (answer.status < 200 || answer.status > 299)
        throw HttpError(method, request.url(), answer.status, HttpError::decodeBody(answer.body));
    Reply reply;
    reply.status = answer.status;
    reply.body = answer.body;
    reply.headers = answer.headers;
    co_return reply;
}

QCoro::Task<FirebaseTransport::Reply> FirebaseTransport::finish(ReplyPtr reply, QByteArray verb,
                                                                QPointer<TransferCancelToken> cancel)
{
    QMetaObject::Connection aborting;
    if (cancel)
        aborting = QObject::connect(cancel.data(), &TransferCancelToken::cancelled, reply.get(), &QNetworkReply::abort,
                                    Qt::QueuedConnection);
    co_await reply.get();
    // After the reply has finished, a cancel has nothing left to abort.
    QObject::disconnect(aborting);
    Reply answer;
    answer.status = statusOf(reply.get());
    // The body is read even for a failing status so that check can decode it into the HttpError.
    answer.body = reply->readAll();
    answer.headers = reply->rawHeaderPairs();
    // Logged before check, so a failed exchange gets its log line too.
    log(reply.get(), verb);
    check(reply.get(), verb, answer.body);
    co_return answer;
}

void FirebaseTransport::check(QNetworkReply *reply, const QByteArray &verb, const QByteArray &errorBody)
{
    const int status = statusOf(reply);
    const QString method = QString::fromLatin1(verb);
    // The transport failure wins over the status: a reply cut off after a 200 status still throws
    // its network error, while a 404 falls through to the status test with its decoded body.
    if (isTransportFailure(reply->error(), status))
        throw HttpError(method, reply->url(), reply->error());
    if (status < 200 || status > 299)
        throw HttpError(method, reply->url(), status, HttpError::decodeBody(errorBody));
}

void FirebaseTransport::log(QNetworkReply *reply, const QByteArray &verb)
{
    const int status = statusOf(reply);
    if (isTransportFailure(reply->error(), status))
        qCDebug(lcFirebase).noquote() << verb << redactedUrl(reply->url()) << "failed:" << int(reply->error());
    else
        qCDebug(lcFirebase).noquote() << verb << redactedUrl(reply->url()) << "->" << status;
}

nlohmann::ordered_json FirebaseTransport::json(const Reply &reply, const QUrl &url)
{
    // The one failure turned into AppException is text that is not JSON, which shows as a
    // discarded value; the log line gets the redacted URL, the thrown message the request subject.
    auto decoded = parseJson(reply.body);
    if (decoded.is_discarded()) {
        qCDebug(lcFirebase).noquote() << "Invalid answer from" << redactedUrl(url);
        throw AppException(QStringLiteral("Invalid answer from %1").arg(requestSubject(url)));
    }
    return decoded;
}
