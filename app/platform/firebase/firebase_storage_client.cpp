#include "platform/firebase/firebase_storage_client.h"

#include "model/json_parse.h"
#include "platform/firebase/firebase_app_check.h"
#include "platform/firebase/firebase_credentials.h"
#include "platform/firebase/firebase_logging.h"
#include "platform/firebase/firebase_transport.h"
#include "platform/firebase/transfer_cancel_token.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/failure_text.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QFile>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

// How much of a download Qt may hold before it stops reading the socket.
constexpr qint64 readBufferSize = 1024 * 1024;
// How much of an error answer is kept for the error's body.
constexpr qsizetype errorBodyLimit = 64 * 1024;
// An upload whose connection breaks this many times in a row without the
// store taking anything more fails with the last break.
constexpr int maxBreaksWithoutProgress = 3;

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void requireObjectPath(const QString &path)
{
    // An empty name would address the bucket instead of an object.
    if (path.isEmpty())
        throw AppException(QStringLiteral("Storage path is empty"));
}

// Names the platform's own clients leave out of listings: they cannot be
// addressed as folders and files (and "a//" would list "a/" again).
bool isListable(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1String("//")) && !name.endsWith(QLatin1Char('/'));
}

nlohmann::ordered_json resource(const QString &path, const QString &contentType, const StorageCustomMetadata &metadata)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = path.toStdString();
    if (!contentType.isEmpty())
        json["contentType"] = contentType.toStdString();
    if (!metadata.isEmpty())
        json["metadata"] = metadata.toJson();
    return json;
}

QByteArray jsonBytes(const nlohmann::ordered_json &json)
{
    return QByteArray::fromStdString(json.dump());
}

QByteArray multipartBoundary(const QByteArray &data)
{
    for (;;) {
        const QByteArray boundary = QByteArray::number(QRandomGenerator::global()->generate64(), 16)
            + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        if (!data.contains(boundary))
            return boundary;
    }
}

// What the store holds of an upload must be as long as the file: an object
// cut short would pass for the whole document.
void requireStoredSize(const QString &path, qint64 stored, qint64 total)
{
    if (stored != total)
        throw ExplainedFailure(QStringLiteral("The upload of %1 failed: the cloud store kept %2 bytes, "
                                              "but the file has %3 bytes")
                                   .arg(path)
                                   .arg(stored)
                                   .arg(total),
                               QStringLiteral("the upload did not arrive whole"));
}

QString mediaType(const QString &contentType)
{
    return contentType.isEmpty() ? QStringLiteral("application/octet-stream") : contentType;
}

// Where the bytes of a download go. begin() and write() throw to stop it.
class MediaSink {
public:
    virtual ~MediaSink() = default;
    // Before the first byte; `announced` is the Content-Length or -1.
    virtual void begin(qint64 announced) = 0;
    virtual void write(const QByteArray &data) = 0;
};

class FileSink final : public MediaSink {
public:
    // The bytes go to a temporary file in the destination's folder, which
    // is removed unless commit() renames it into place. A disk that refuses
    // them fails with the reason in plain words (ExplainedFailure).
    explicit FileSink(const QString &destination)
        : m_destination(destination)
        , m_file(destination + QStringLiteral(".XXXXXX"))
    {
        if (!m_file.open())
            fail(errno);
    }

    void begin(qint64) override {}

    void write(const QByteArray &data) override { write(data.constData(), data.size()); }

    void write(const char *data, qint64 size)
    {
        if (m_file.write(data, size) != size)
            fail(errno);
    }

    // A file that replaces another is synced to the disk first, so the old
    // one only goes for bytes that are there; a new file loses nothing
    // without (and a large one would wait seconds for the disk).
    void commit()
    {
        const QFileInfo existing(m_destination);
        const bool replacing = existing.exists();
        m_file.setPermissions(replacing ? existing.permissions()
                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther);
        if (!m_file.flush() || (replacing && ::fsync(m_file.handle()) != 0))
            fail(errno);
        const QByteArray written = QFile::encodeName(m_file.fileName());
        m_file.close();
        if (::rename(written.constData(), QFile::encodeName(m_destination).constData()) != 0)
            fail(errno);
        m_file.setAutoRemove(false);
    }

private:
    // `error` is the system's errno, 0 when the failure left none.
    [[noreturn]] void fail(int error) const
    {
        throw ExplainedFailure::ofDisk(QStringLiteral("Cannot write ") + m_destination, error != 0 ? error : EIO);
    }

    QString m_destination;
    QTemporaryFile m_file;
};

class MemorySink final : public MediaSink {
public:
    MemorySink(const QString &path, qint64 cap)
        : m_path(path)
        , m_cap(cap)
        , m_data("", 0)
    {
    }

    void begin(qint64 announced) override
    {
        if (announced > m_cap)
            throwTooLarge();
    }

    void write(const QByteArray &data) override
    {
        if (m_data.size() + data.size() > m_cap)
            throwTooLarge();
        m_data.append(data);
    }

    QByteArray take() { return std::move(m_data); }

private:
    [[noreturn]] void throwTooLarge() const
    {
        throw AppException(QStringLiteral("%1 is larger than the read limit of %2 bytes").arg(m_path).arg(m_cap));
    }

    QString m_path;
    qint64 m_cap;
    QByteArray m_data;
};

qint64 announcedLength(QNetworkReply *reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

// A body that ends early is never accepted as the object, also when it came
// without a length (chunked, or up to a closed connection). -1: not known.
void requireWhole(const QString &path, qint64 received, qint64 whole)
{
    if (whole >= 0 && received != whole)
        throw ExplainedFailure(
            QStringLiteral("Incomplete download of %1: %2 of %3 bytes").arg(path).arg(received).arg(whole),
            QStringLiteral("the download was cut short"));
}

// Asks for the bytes as stored, so they can be counted against
// Content-Length; a download cancelled already does not start.
void prepareMediaRequest(QNetworkRequest &request, const QPointer<TransferCancelToken> &cancel)
{
    request.setRawHeader("Accept-Encoding", "identity");
    if (cancel && cancel->isCancelled())
        throw HttpError(QStringLiteral("GET"), request.url(), QNetworkReply::OperationCanceledError);
}

// Streams the object's bytes into `sink`; returns how many arrived.
QCoro::Task<qint64> receiveMedia(FirebaseTransport &transport, QNetworkRequest request, QString path, MediaSink &sink,
                                 FirebaseStorageClient::Progress progress, QPointer<TransferCancelToken> cancel,
                                 qint64 expectedSize)
{
    const QUrl url = request.url();
    prepareMediaRequest(request, cancel);

    FirebaseTransport::ReplyPtr reply(transport.network().get(request));
    QNetworkReply *raw = reply.get();
    raw->setReadBufferSize(readBufferSize);

    qint64 announced = -1;
    qint64 received = 0;
    bool begun = false;
    bool stopped = false;
    QByteArray errorBody;
    std::exception_ptr failure;
    auto take = [&] {
        const QByteArray data = raw->readAll();
        if (stopped)
            return;
        if (raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            errorBody += data.left(errorBodyLimit - errorBody.size());
            return;
        }
        try {
            if (!begun) {
                begun = true;
                announced = announcedLength(raw);
                sink.begin(announced);
            }
            if (!data.isEmpty()) {
                sink.write(data);
                received += data.size();
            }
        } catch (...) {
            failure = std::current_exception();
            stopped = true;
            // Not from inside the reply's own signal.
            QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    };
    auto report = [&](qint64 done, qint64 total) {
        if (progress && !stopped && raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
            progress(done, total);
    };
    QList<QMetaObject::Connection> connections;
    connections.append(QObject::connect(raw, &QNetworkReply::readyRead, raw, take));
    connections.append(QObject::connect(raw, &QNetworkReply::downloadProgress, raw, report));
    if (cancel)
        connections.append(QObject::connect(cancel.data(), &TransferCancelToken::cancelled, raw, &QNetworkReply::abort,
                                            Qt::QueuedConnection));

    co_await raw;
    take();
    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);

    FirebaseTransport::log(raw, "GET");
    if (failure)
        std::rethrow_exception(failure);
    if (raw->error() == QNetworkReply::OperationCanceledError)
        throw HttpError(QStringLiteral("GET"), url, QNetworkReply::OperationCanceledError);
    FirebaseTransport::check(raw, "GET", errorBody);
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        throw HttpError(QStringLiteral("GET"), url, status, HttpError::decodeBody(errorBody));
    if (!begun) {
        announced = announcedLength(raw);
        sink.begin(announced);
    }
    requireWhole(path, received, announced);
    requireWhole(path, received, expectedSize);
    co_return received;
}

// How far a download goes between two reports of its progress.
constexpr qint64 progressStep = 256 * 1024;

// Streams the object's bytes into the file with libcurl on a thread of its
// own, each piece written as it comes off the socket. (Qt's network thread
// hands a body to the caller's thread piece by piece, at about half the pace
// a large download could go.) Progress is reported on the caller's thread.
QCoro::Task<qint64> receiveToFile(const FirebaseTransport &transport, QNetworkRequest request, QString path,
                                  FileSink &sink, FirebaseStorageClient::Progress progress,
                                  QPointer<TransferCancelToken> cancel, qint64 expectedSize)
{
    const QUrl url = request.url();
    prepareMediaRequest(request, cancel);

    CurlTransfer transfer;
    CurlTransfer::Request download = transport.curlRequest(request, "GET");
    download.keepLimit = errorBodyLimit;
    download.begin = [&sink](qint64 announced) { sink.begin(announced); };
    download.write = [&sink](const char *data, qint64 size) { sink.write(data, size); };
    // What the worker reports is delivered through this object.
    const std::unique_ptr<QObject> relay = std::make_unique<QObject>();
    QObject *context = relay.get();
    if (progress) {
        download.progress = [context, progress, reported = qint64(-1)](qint64 done, qint64 total) mutable {
            if (done - reported < progressStep && done != total)
                return;
            reported = done;
            auto deliver = [progress, done, total] { progress(done, total); };
            QMetaObject::invokeMethod(context, deliver, Qt::QueuedConnection);
        };
    }
    const CurlTransfer::Running running = transfer.start(download);
    if (cancel) {
        const quint64 ticket = running.ticket;
        QObject::connect(cancel.data(), &TransferCancelToken::cancelled, context,
                         [&transfer, ticket] { transfer.cancel(ticket); });
    }
    QFuture<CurlTransfer::Answer> answering = running.answer;
    const CurlTransfer::Answer answer = co_await answering;

    if (answer.transportError != QNetworkReply::NoError && !answer.writeFailure)
        qCDebug(lcFirebase).noquote() << "GET" << redactedUrl(url) << "failed:" << int(answer.transportError);
    else
        qCDebug(lcFirebase).noquote() << "GET" << redactedUrl(url) << "->" << answer.status;
    if (answer.writeFailure)
        std::rethrow_exception(answer.writeFailure);
    if (answer.transportError != QNetworkReply::NoError)
        throw HttpError(QStringLiteral("GET"), url, answer.transportError);
    if (answer.status != 200)
        throw HttpError(QStringLiteral("GET"), url, answer.status, HttpError::decodeBody(answer.body));
    requireWhole(path, answer.received, answer.announced);
    requireWhole(path, answer.received, expectedSize);
    co_return answer.received;
}

} // namespace

FirebaseStorageClient::FirebaseStorageClient(const QUrl &origin, const QString &bucket, FirebaseCredentials *credentials,
                                             FirebaseAppCheck *appCheck)
    : m_transport(std::make_unique<FirebaseTransport>(origin))
    , m_bucket(bucket)
    , m_credentials(credentials)
    , m_appCheck(appCheck)
{
}

FirebaseStorageClient::~FirebaseStorageClient() = default;

void FirebaseStorageClient::setRequestsInFlight(int requests)
{
    m_requestsInFlight = qMax(1, requests);
}

QUrl FirebaseStorageClient::bucketUrl(const QString &query) const
{
    return QUrl(m_transport->origin().toString(QUrl::FullyEncoded) + QStringLiteral("/v0/b/") + encoded(m_bucket)
                + QStringLiteral("/o?") + query);
}

QUrl FirebaseStorageClient::objectUrl(const QString &path, const QString &query) const
{
    QString url = m_transport->origin().toString(QUrl::FullyEncoded) + QStringLiteral("/v0/b/") + encoded(m_bucket)
        + QStringLiteral("/o/") + encoded(path);
    if (!query.isEmpty())
        url += QLatin1Char('?') + query;
    return QUrl(url);
}

QCoro::Task<QNetworkRequest> FirebaseStorageClient::authorised(QUrl url)
{
    QNetworkRequest request = m_transport->request(url);
    if (m_credentials) {
        const QString token = co_await m_credentials->idToken();
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Firebase " + token.toUtf8());
    }
    if (m_appCheck) {
        const QString attestation = co_await m_appCheck->token();
        if (!attestation.isEmpty())
            request.setRawHeader("X-Firebase-AppCheck", attestation.toUtf8());
    }
    co_return request;
}

QCoro::Task<StorageObjectMetadata> FirebaseStorageClient::exchangeMetadata(QNetworkRequest request, QByteArray verb,
                                                                           QByteArray body, TransferCancelToken *cancel)
{
    const FirebaseTransport::Reply reply = co_await m_transport->send(request, verb, body, cancel);
    co_return StorageObjectMetadata::fromJson(FirebaseTransport::json(reply, request.url()));
}

QCoro::Task<StorageListing> FirebaseStorageClient::list(QString path, TransferCancelToken *cancel)
{
    const QPointer<TransferCancelToken> watched(cancel);
    // Without the trailing "/", "42/Anna" would also match "42/Annabel/".
    const QString prefix = path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    StorageListing listing;
    QString pageToken;
    for (;;) {
        QString query = QStringLiteral("prefix=") + encoded(prefix) + QStringLiteral("&delimiter=%2F");
        if (!pageToken.isEmpty())
            query += QStringLiteral("&pageToken=") + encoded(pageToken);
        const QUrl url = bucketUrl(query);
        const QNetworkRequest request = co_await authorised(url);
        const FirebaseTransport::Reply reply = co_await m_transport->send(request, "GET", QByteArray(), watched.data());
        const nlohmann::ordered_json page = FirebaseTransport::json(reply, url);
        if (!page.is_object())
            throw AppException(QStringLiteral("Invalid listing in the storage answer"));

        for (const auto &entry : page.value("prefixes", nlohmann::ordered_json::array())) {
            if (!entry.is_string())
                continue;
            QString folder = QString::fromStdString(entry.get<std::string>());
            if (folder.endsWith(QLatin1Char('/')))
                folder.chop(1);
            if (isListable(folder))
                listing.prefixes.append(folder);
        }
        for (const auto &entry : page.value("items", nlohmann::ordered_json::array())) {
            const auto name = entry.is_object() ? entry.find("name") : entry.end();
            if (name == entry.end() || !name->is_string())
                continue;
            const QString item = QString::fromStdString(name->get<std::string>());
            if (isListable(item))
                listing.items.append(item);
        }

        const auto next = page.find("nextPageToken");
        const QString nextToken = next != page.end() && next->is_string() ? QString::fromStdString(next->get<std::string>())
                                                                          : QString();
        if (nextToken.isEmpty())
            break;
        if (nextToken == pageToken)
            throw AppException(QStringLiteral("The storage listing of %1 does not advance").arg(prefix));
        pageToken = nextToken;
    }
    co_return listing;
}

QCoro::Task<StorageObjectMetadata> FirebaseStorageClient::getMetadata(QString path, TransferCancelToken *cancel)
{
    requireObjectPath(path);
    const QPointer<TransferCancelToken> watched(cancel);
    const QNetworkRequest request = co_await authorised(objectUrl(path));
    co_return co_await exchangeMetadata(request, "GET", QByteArray(), watched.data());
}

QCoro::Task<StorageObjectMetadata> FirebaseStorageClient::updateMetadata(QString path, StorageCustomMetadata set,
                                                                         QStringList remove,
                                                                         std::optional<QString> contentType)
{
    requireObjectPath(path);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (!set.isEmpty() || !remove.isEmpty()) {
        // The store merges custom metadata; a key set to null is removed.
        nlohmann::ordered_json custom = set.toJson();
        for (const QString &key : remove)
            custom[key.toStdString()] = nullptr;
        body["metadata"] = custom;
    }
    if (contentType)
        body["contentType"] = contentType->toStdString();
    QNetworkRequest request = co_await authorised(objectUrl(path));
    request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    co_return co_await exchangeMetadata(request, "PATCH", jsonBytes(body));
}

QCoro::Task<StorageObjectMetadata> FirebaseStorageClient::uploadBytes(QString path, QByteArray data, QString contentType,
                                                                      StorageCustomMetadata metadata)
{
    requireObjectPath(path);
    const QByteArray boundary = multipartBoundary(data);
    QByteArray body;
    body.reserve(data.size() + 512);
    body += "--" + boundary + "\r\nContent-Type: application/json; charset=utf-8\r\n\r\n";
    body += jsonBytes(resource(path, contentType, metadata));
    body += "\r\n--" + boundary + "\r\nContent-Type: " + mediaType(contentType).toUtf8() + "\r\n\r\n";
    body += data;
    body += "\r\n--" + boundary + "--";

    QNetworkRequest request = co_await authorised(bucketUrl(QStringLiteral("name=") + encoded(path)));
    request.setRawHeader("X-Goog-Upload-Protocol", "multipart");
    request.setRawHeader("Content-Type", "multipart/related; boundary=" + boundary);
    const FirebaseTransport::Reply reply = co_await m_transport->send(request, "POST", body);
    co_return co_await finishedUpload(path, reply.body, data.size());
}

QCoro::Task<StorageObjectMetadata> FirebaseStorageClient::finishedUpload(QString path, QByteArray finalAnswer,
                                                                         qint64 total)
{
    // The answer that says an upload is final may carry no resource (a
    // store that answers a query with "OK"): the object's own metadata
    // then tells what the store made. Either way an object cut short or
    // grown would pass for the whole document.
    const nlohmann::ordered_json answer = parseJson(finalAnswer);
    StorageObjectMetadata stored;
    if (answer.is_object() && answer.contains("name"))
        stored = StorageObjectMetadata::fromJson(answer);
    else
        stored = co_await getMetadata(path);
    requireStoredSize(path, stored.size, total);
    co_return stored;
}

QCoro::Task<StorageObjectMetadata> FirebaseStorageClient::uploadFile(QString path, QString localFilePath,
                                                                     QString contentType, StorageCustomMetadata metadata,
                                                                     Progress progress)
{
    requireObjectPath(path);
    QFile file(localFilePath);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Cannot read %1: %2").arg(localFilePath, file.errorString()));
    const qint64 total = file.size();
    file.close();

    QNetworkRequest start = co_await authorised(bucketUrl(QStringLiteral("name=") + encoded(path)));
    start.setRawHeader("X-Goog-Upload-Protocol", "resumable");
    start.setRawHeader("X-Goog-Upload-Command", "start");
    start.setRawHeader("X-Goog-Upload-Header-Content-Length", QByteArray::number(total));
    start.setRawHeader("X-Goog-Upload-Header-Content-Type", mediaType(contentType).toUtf8());
    start.setRawHeader("Content-Type", "application/json; charset=utf-8");
    const FirebaseTransport::Reply started
        = co_await m_transport->send(start, "POST", jsonBytes(resource(path, contentType, metadata)));
    const QUrl uploadUrl = QUrl::fromEncoded(started.header("X-Goog-Upload-URL"), QUrl::StrictMode);
    // The credential goes only to the origin it belongs to.
    if (!uploadUrl.isValid() || !m_transport->isSameOrigin(uploadUrl))
        throw AppException(QStringLiteral("The storage server gave an unexpected upload address for %1").arg(path));

    // The rest of the file goes in one request, read from disk while it is
    // sent. A connection that breaks before the answer is resumed from what
    // the store says it has taken.
    qint64 offset = 0;
    int breaksWithoutProgress = 0;
    QByteArray finalAnswer;
    for (;;) {
        QNetworkRequest request = co_await authorised(uploadUrl);
        request.setRawHeader("X-Goog-Upload-Command", "upload, finalize");
        request.setRawHeader("X-Goog-Upload-Offset", QByteArray::number(offset));
        request.setRawHeader("Content-Type", "application/octet-stream");
        std::exception_ptr broken;
        try {
            const FirebaseTransport::Reply reply
                = co_await m_transport->sendFileSlice(request, "POST", localFilePath, offset, total - offset);
            const QByteArray status = reply.header("X-Goog-Upload-Status");
            if (!status.isEmpty() && status != "final")
                throw AppException(QStringLiteral("The upload of %1 was not completed").arg(path));
            finalAnswer = reply.body;
            break;
        } catch (const HttpError &failure) {
            if (failure.status() != 0)
                throw;
            broken = std::current_exception();
        }
        QNetworkRequest query = co_await authorised(uploadUrl);
        query.setRawHeader("X-Goog-Upload-Command", "query");
        std::optional<FirebaseTransport::Reply> queried;
        try {
            queried = co_await m_transport->send(query, "POST", QByteArray());
        } catch (const std::exception &) {
            // The store cannot say: the break stands as the failure.
        }
        if (!queried)
            std::rethrow_exception(broken);
        const QByteArray state = queried->header("X-Goog-Upload-Status");
        // Every byte arrived and the object was made before the answer was lost.
        if (state == "final") {
            finalAnswer = queried->body;
            break;
        }
        bool known = false;
        const qint64 received = queried->header("X-Goog-Upload-Size-Received").toLongLong(&known);
        if (state != "active" || !known || received < offset)
            std::rethrow_exception(broken);
        if (received > total)
            requireStoredSize(path, received, total);
        breaksWithoutProgress = received > offset ? 0 : breaksWithoutProgress + 1;
        if (breaksWithoutProgress >= maxBreaksWithoutProgress)
            std::rethrow_exception(broken);
        offset = received;
        if (progress)
            progress(offset, total);
    }
    const StorageObjectMetadata stored = co_await finishedUpload(path, finalAnswer, total);
    if (progress)
        progress(total, total);
    co_return stored;
}

QCoro::Task<qint64> FirebaseStorageClient::downloadToFile(QString path, QString destinationFilePath, Progress progress,
                                                          TransferCancelToken *cancel, qint64 expectedSize)
{
    requireObjectPath(path);
    const QPointer<TransferCancelToken> guard(cancel);
    FileSink sink(destinationFilePath);
    const QNetworkRequest request = co_await authorised(objectUrl(path, QStringLiteral("alt=media")));
    const qint64 size
        = co_await receiveToFile(*m_transport, request, path, sink, progress, guard, expectedSize);
    // The commit syncs the file to disk: not on the caller's thread.
    auto commit = [&sink] { sink.commit(); };
    co_await runBlocking(commit);
    co_return size;
}

QCoro::Task<QByteArray> FirebaseStorageClient::downloadBytes(QString path, qint64 maxBytes, qint64 expectedSize)
{
    requireObjectPath(path);
    MemorySink sink(path, maxBytes);
    const QNetworkRequest request = co_await authorised(objectUrl(path, QStringLiteral("alt=media")));
    co_await receiveMedia(*m_transport, request, path, sink, Progress(), QPointer<TransferCancelToken>(), expectedSize);
    co_return sink.take();
}

QCoro::Task<void> FirebaseStorageClient::deleteObject(QString path)
{
    requireObjectPath(path);
    const QNetworkRequest request = co_await authorised(objectUrl(path));
    co_await m_transport->send(request, "DELETE", QByteArray());
}

QCoro::Task<QString> FirebaseStorageClient::downloadUrl(QString path)
{
    const StorageObjectMetadata metadata = co_await getMetadata(path);
    const QString token = metadata.firstDownloadToken();
    if (token.isEmpty())
        throw AppException(QStringLiteral("No download address for %1").arg(path));
    co_return objectUrl(path, QStringLiteral("alt=media&token=") + encoded(token)).toString(QUrl::FullyEncoded);
}
