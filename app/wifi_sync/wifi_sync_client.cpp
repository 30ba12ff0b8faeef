#include "wifi_sync/wifi_sync_client.h"

#include "platform/http/curl_transfer.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"
#include "utils/file_identity.h"
#include "utils/path_text.h"
#include "wifi_sync/local_sync_path.h"
#include "utils/staged_file.h"
#include "wifi_sync/wifi_sync_logging.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QObject>

#include <atomic>
#include <exception>
#include <set>
#include <utility>

namespace {

const char *const handshakePath = "/api/handshake";
const char *const patientsPath = "/api/patients";
const char *const treePath = "/api/tree";
const char *const confirmPath = "/api/confirm";

QString textOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// The array under `key`: absent or null is empty; another type throws.
QJsonArray arrayMember(const QJsonObject &object, QLatin1String key, const QString &what)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return QJsonArray();
    if (!value.isArray())
        throw AppException(QStringLiteral("%1 is not a list").arg(what));
    return value.toArray();
}

QUrl checkedUrl(const QString &baseUrl, const char *path)
{
    const QUrl url = WifiSyncProtocol::requestUrl(baseUrl, path);
    if (!url.isValid())
        throw AppException(QStringLiteral("Invalid address %1").arg(baseUrl));
    return url;
}

// The most of an answer's body kept where only its status counts.
constexpr qint64 ignoredBodyLimit = 64 * 1024;
// How far a download goes between two reports of its progress.
constexpr qint64 progressStep = 256 * 1024;

// Every exchange with the phone: no header of the client's own beyond the
// body's, never through a proxy.
CurlTransfer::Request phoneRequest(const QUrl &url)
{
    CurlTransfer::Request request;
    request.url = url;
    request.noProxy = true;
    return request;
}

// No Accept-Encoding is sent; bytes in another encoding would be taken as
// they are.
void refuseEncoded(const CurlTransfer::Answer &answer)
{
    const QByteArray encoding = answer.header("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        throw AppException(QStringLiteral("The phone sent an answer in the encoding \"%1\"").arg(QString::fromLatin1(encoding)));
}

// Throws what stopped the exchange.
void requireAnswer(const CurlTransfer::Answer &answer, const QByteArray &method, const QUrl &url)
{
    if (answer.writeFailure)
        std::rethrow_exception(answer.writeFailure);
    if (answer.transportError != QNetworkReply::NoError)
        throw HttpError(QString::fromLatin1(method), url, answer.transportError);
    refuseEncoded(answer);
}

// The answer; throws what stopped the exchange.
QCoro::Task<CurlTransfer::Answer> exchangeWithPhone(CurlTransfer &transfer, CurlTransfer::Request request)
{
    const QByteArray method = request.method;
    const QUrl url = request.url;
    QFuture<CurlTransfer::Answer> answering = transfer.start(std::move(request)).answer;
    CurlTransfer::Answer answer = co_await answering;
    requireAnswer(answer, method, url);
    co_return answer;
}

// The receipt of `body` (open, and alive until the exchange ends), which
// asks the phone to delete the file.
CurlTransfer::Request confirmation(const QUrl &url, QIODevice &body, std::chrono::milliseconds inactivity)
{
    CurlTransfer::Request request = phoneRequest(url);
    request.method = "POST";
    request.headers.append(QNetworkReply::RawHeaderPair("Content-Type", "application/json; charset=utf-8"));
    request.body = &body;
    request.inactivity = inactivity;
    request.keepLimit = ignoredBodyLimit;
    return request;
}

void logConfirmFailure(const std::exception &error)
{
    qCDebug(lcWifiSync).noquote() << "Confirm receipt error:" << pathText::shown(textOf(error));
}

// A file entry of the tree.
struct TreeFile {
    QString remotePath;
    QJsonValue sizeValue;
    std::optional<qint64> size;  // none when absent or not an integer
    QJsonValue patientId;

    // Throws AppException for an entry without a text "path".
    explicit TreeFile(const QJsonObject &file)
        : sizeValue(file.value(QLatin1String("size")))
        , size(WifiSyncProtocol::integerValue(sizeValue))
        , patientId(file.value(QLatin1String("patientId")))
    {
        const QJsonValue pathValue = file.value(QLatin1String("path"));
        if (!pathValue.isString())
            throw AppException(QStringLiteral("A file in the tree has no text \"path\""));
        remotePath = pathValue.toString();
    }

    // A "size" that is there but no integer stops the sync once the file is in.
    bool sizeIsValid() const { return size || isAbsent(sizeValue); }
};

struct PhoneJson {
    int status = 0;
    QJsonDocument json;   // decoded for status 200 only
};

// `deadline` bounds the whole exchange, `inactivity` each silence (zero: none).
QCoro::Task<PhoneJson> getJson(CurlTransfer &transfer, QUrl url, std::chrono::milliseconds deadline,
                               std::chrono::milliseconds inactivity)
{
    CurlTransfer::Request request = phoneRequest(url);
    request.deadline = deadline;
    request.inactivity = inactivity;
    request.keepLimit = WifiSyncProtocol::maxJsonBytes;
    const CurlTransfer::Answer answer = co_await exchangeWithPhone(transfer, request);
    PhoneJson json;
    json.status = answer.status;
    if (answer.status != 200)
        co_return json;
    // Larger answers are refused rather than held in memory.
    if (answer.overLimit)
        throw AppException(QStringLiteral("The answer is larger than %1 MiB").arg(WifiSyncProtocol::maxJsonBytes / (1024 * 1024)));
    json.json = WifiSyncProtocol::decodeJson(answer.body, answer.header("Content-Type"));
    co_return json;
}

AppException alreadyWritten(const QString &localPath)
{
    return AppException(QStringLiteral("%1 was already written in this sync").arg(localPath));
}

} // namespace

struct WifiSyncClient::Destination {
    explicit Destination(const QString &folder)
        : paths(folder)
    {
    }

    // Under `lock`: whether `localPath` is a file this sync put in place.
    bool holdsWritten(const QString &localPath) const
    {
        const std::optional<FileIdentity> identity = identityOf(localPath);
        return identity && written.count(*identity) > 0;
    }

    // Takes `localPath` for the staged file `staged`, which is to be renamed
    // to it. Throws when the name holds a file this sync put in place.
    void reserve(const QString &localPath, FileIdentity staged)
    {
        const std::lock_guard guard(lock);
        if (holdsWritten(localPath))
            throw alreadyWritten(localPath);
        written.insert(staged);
    }

    // A staged file that did not take its name.
    void release(FileIdentity staged)
    {
        const std::lock_guard guard(lock);
        written.erase(staged);
    }

    LocalSyncPath paths;
    // With deletion on, the files this sync put in place (or is placing).
    std::set<FileIdentity> written;
    // Never held across a disk sync: the client's thread takes it too.
    std::mutex lock;
};

// Writes a download to its staged file, creating its folders once the head
// of a 200 answer is in. The bytes arrive on the transfer's thread; their
// progress is reported on the client's, at most once per step and always up
// to the last byte.
class WifiSyncClient::FileSink final {
public:
    FileSink(const WifiSyncClient &client, const FileJob &job)
        : m_client(client)
        , m_job(job)
        , m_name(job.remotePath.section(QLatin1Char('/'), -1))
    {
    }

    void begin(qint64 announced)
    {
        m_expected = qMax<qint64>(announced, 0);
        if (m_job.destination) {
            const std::lock_guard lock(m_job.destination->lock);
            m_job.destination->paths.prepareFolder(m_job.localPath);
        } else {
            const QString folder = QFileInfo(m_job.localPath).path();
            if (!QDir().mkpath(folder))
                throw AppException(QStringLiteral("Cannot create the folder %1").arg(folder));
        }
        m_file.emplace(m_job.localPath);
    }

    void write(const char *data, qint64 size)
    {
        m_file.value().write(data, size);
        const qint64 received = m_received += size;
        // A small file reports once, at its end.
        if (received - m_posted < progressStep || m_reportDue.exchange(true))
            return;
        m_posted = received;
        auto report = [this] { reportProgress(); };
        QMetaObject::invokeMethod(&m_relay, report, Qt::QueuedConnection);
    }

    // On the client's thread.
    void reportProgress()
    {
        m_reportDue = false;
        const qint64 received = m_received;
        if (received <= m_reported)
            return;
        m_reported = received;
        if (m_client.onFileProgress)
            m_client.onFileProgress(m_name, received, m_expected);
    }

    // What the staged file stands for on the disk; a rename keeps it.
    FileIdentity identity() const
    {
        const std::optional<FileIdentity> staged = identityOf(m_file.value().temporaryPath());
        if (!staged)
            throw AppException(QStringLiteral("Cannot write %1: its temporary file is gone").arg(m_job.localPath));
        return *staged;
    }

    bool commit(bool durable, StagedFile::Namesake namesake) { return m_file.value().commit(durable, namesake); }

private:
    const WifiSyncClient &m_client;
    const FileJob &m_job;
    QString m_name;
    std::atomic<qint64> m_expected{0};
    std::atomic<qint64> m_received{0};
    std::atomic<bool> m_reportDue{false};
    qint64 m_posted = 0; // the transfer's thread's own
    qint64 m_reported = 0;
    std::optional<StagedFile> m_file;
    // Lives on the client's thread; reports still queued die with it.
    QObject m_relay;
};

// One file on its way: its download and, with deletion, its confirmation
// behind it. The transfer's thread commits the file once its body is in and
// sends the confirmation once the file is durably in place, with no round
// trip to the client's thread in between. Whatever the transfer's thread
// sets here is read only once both exchanges have ended.
class WifiSyncClient::Fetch {
public:
    Fetch(const WifiSyncClient &client, Session session, bool deleteAfterSync, FileJob job)
        : session(std::move(session))
        , deleteAfterSync(deleteAfterSync)
        , job(std::move(job))
        , sink(client, this->job)
    {
    }
    Fetch(const Fetch &) = delete;
    Fetch &operator=(const Fetch &) = delete;

    // On the transfer's thread, once the download has ended.
    void settle(const CurlTransfer::Answer &answer)
    {
        if (answer.writeFailure || answer.transportError != QNetworkReply::NoError || answer.status != 200)
            return;
        refuseEncoded(answer);
        // A length or a last chunk proves the body whole (libcurl fails a
        // body cut short of either). A body that ends only with the
        // connection proves nothing (a peer that drops it early looks the
        // same) unless it holds the bytes the tree announced; the tree's
        // size alone never rejects a file, which may have changed on the
        // phone since the tree was read.
        const bool provenWhole = answer.delimited || (job.size && *job.size == answer.received);
        const bool durable = deleteAfterSync && provenWhole;
        // With deletion on, a local file of that name may be the only copy
        // left of one the phone deleted after an earlier sync: it is never
        // replaced, and stands for this file only when it holds its bytes.
        // Without deletion the phone keeps its file, and a namesake gives way.
        const StagedFile::Namesake namesake = deleteAfterSync ? StagedFile::Namesake::kept : StagedFile::Namesake::replaced;
        if (!deleteAfterSync || !job.destination) {
            sink.commit(durable, namesake);
        } else {
            // A copy this sync put in place is never replaced by a later
            // file of the sync, under whichever name. The disk sync runs
            // outside the lock.
            const FileIdentity staged = sink.identity();
            job.destination->reserve(job.localPath, staged);
            bool placed = false;
            try {
                placed = sink.commit(durable, namesake);
            } catch (...) {
                job.destination->release(staged);
                throw;
            }
            if (!placed)
                job.destination->release(staged);
        }
        confirmable = durable;
    }

    const Session session;
    const bool deleteAfterSync;
    const FileJob job;
    FileSink sink;
    QUrl url;
    CurlTransfer::Running download;
    std::optional<CurlTransfer::Running> receipt;
    QBuffer receiptBody;
    // Set on the transfer's thread.
    bool sent = false;         // the download went out
    bool confirmable = false;  // the file is durably in place, from a body proven whole
    bool confirmed = false;    // the confirmation went out
};

std::shared_ptr<WifiSyncClient> WifiSyncClient::create(int port, WifiSyncTimeouts timeouts)
{
    return std::shared_ptr<WifiSyncClient>(new WifiSyncClient(port, timeouts));
}

WifiSyncClient::WifiSyncClient(int port, WifiSyncTimeouts timeouts)
    : m_port(port)
    , m_timeouts(timeouts)
    , m_transfer(std::make_unique<CurlTransfer>())
{
}

WifiSyncClient::~WifiSyncClient() = default;

QCoro::Task<bool> WifiSyncClient::connect(QString host)
{
    const std::shared_ptr<WifiSyncClient> self = shared_from_this();
    const quint64 attempt = ++m_generation;
    const QString base = WifiSyncProtocol::baseUrl(host, m_port);
    {
        const std::lock_guard lock(m_stateLock);
        m_baseUrl = base;
    }
    status(QStringLiteral("Connecting to %1...").arg(base));

    PhoneJson answer;
    QString failure;
    try {
        if (!WifiSyncProtocol::isValidHost(host))
            throw AppException(QStringLiteral("\"%1\" is not an IPv4 address or a host name").arg(host));
        const QUrl url = checkedUrl(base, handshakePath);
        answer = co_await getJson(*m_transfer, url, m_timeouts.handshake, Duration::zero());
        if (answer.status == 200 && !answer.json.isObject())
            throw AppException(QStringLiteral("The handshake answer is not a JSON object"));
    } catch (const std::exception &error) {
        failure = textOf(error);
    }
    // A later attempt or a disconnect decides the state now.
    if (attempt != m_generation)
        co_return false;

    if (!failure.isEmpty() || answer.status != 200) {
        {
            const std::lock_guard lock(m_stateLock);
            m_isConnected = false;
        }
        m_deviceInfo.reset();
        if (!failure.isEmpty())
            qCDebug(lcWifiSync).noquote() << "❌ Connection failed:" << pathText::shown(failure);
        status(QStringLiteral("Connection failed: %1").arg(failure.isEmpty() ? QString::number(answer.status) : failure));
        co_return false;
    }
    m_deviceInfo = answer.json.object();
    {
        const std::lock_guard lock(m_stateLock);
        m_isConnected = true;
    }
    const QJsonValue platform = m_deviceInfo->value(QLatin1String("platform"));
    status(QStringLiteral("Connected to %1 device")
               .arg(platform.isString() ? platform.toString() : QStringLiteral("an unknown")));
    qCDebug(lcWifiSync).noquote() << "✅ Connected to" << base;
    co_return true;
}

void WifiSyncClient::disconnect()
{
    ++m_generation;
    {
        const std::lock_guard lock(m_stateLock);
        m_isConnected = false;
        m_baseUrl.reset();
    }
    m_deviceInfo.reset();
    status(QStringLiteral("Disconnected"));
}

QCoro::Task<QList<WifiPatient>> WifiSyncClient::listPatients()
{
    const std::shared_ptr<WifiSyncClient> self = shared_from_this();
    const Session session = requireSession();
    QList<WifiPatient> patients;
    std::exception_ptr failure;
    try {
        const QUrl url = checkedUrl(session.baseUrl, patientsPath);
        const PhoneJson answer = co_await getJson(*m_transfer, url, Duration::zero(), m_timeouts.inactivity);
        if (answer.status != 200)
            throw AppException(QStringLiteral("Failed to list patients: %1").arg(answer.status));
        if (!answer.json.isObject())
            throw AppException(QStringLiteral("The patient list is not a JSON object"));
        const QJsonArray list = arrayMember(answer.json.object(), QLatin1String("patients"), QStringLiteral("\"patients\""));
        for (const QJsonValue &entry : list)
            patients.append(WifiPatient::fromJson(entry));
    } catch (const std::exception &error) {
        qCDebug(lcWifiSync).noquote() << "Error listing patients:" << pathText::shown(textOf(error));
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return patients;
}

QCoro::Task<QJsonObject> WifiSyncClient::getTree()
{
    const std::shared_ptr<WifiSyncClient> self = shared_from_this();
    const Session session = requireSession();
    QJsonObject tree;
    std::exception_ptr failure;
    try {
        const QUrl url = checkedUrl(session.baseUrl, treePath);
        const PhoneJson answer = co_await getJson(*m_transfer, url, Duration::zero(), m_timeouts.inactivity);
        if (answer.status != 200)
            throw AppException(QStringLiteral("Failed to get tree: %1").arg(answer.status));
        if (!answer.json.isObject())
            throw AppException(QStringLiteral("The tree answer is not a JSON object"));
        const QJsonValue root = answer.json.object().value(QLatin1String("tree"));
        if (!isAbsent(root) && !root.isObject())
            throw AppException(QStringLiteral("\"tree\" is not an object"));
        tree = root.toObject();
    } catch (const std::exception &error) {
        qCDebug(lcWifiSync).noquote() << "Error getting tree:" << pathText::shown(textOf(error));
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return tree;
}

QCoro::Task<SyncResult> WifiSyncClient::syncToLocal(bool deleteAfterSync, QString destination, QStringList names,
                                                    DeletionApproval approveDeletion)
{
    const std::shared_ptr<WifiSyncClient> self = shared_from_this();
    const Session session = requireSession();
    SyncResult result;
    std::optional<QString> stoppedBy;
    bool declined = false;
    try {
        declined = !co_await syncFiles(session, deleteAfterSync, destination, names, approveDeletion, result);
    } catch (const std::exception &error) {
        stoppedBy = textOf(error);
    }
    if (declined) {
        status(QStringLiteral("Sync cancelled"));
    } else if (stoppedBy) {
        result.success = false;
        result.error = stoppedBy;
        status(QStringLiteral("Sync failed: %1").arg(*stoppedBy));
    } else {
        result.success = result.failedFiles == 0;
        status(QStringLiteral("Sync complete: %1/%2 files").arg(result.downloadedFiles).arg(result.totalFiles));
    }
    co_return result;
}

QCoro::Task<bool> WifiSyncClient::syncFiles(Session session, bool deleteAfterSync, QString destination,
                                            QStringList names, DeletionApproval approveDeletion, SyncResult &result)
{
    status(QStringLiteral("Fetching folder structure..."));
    const QJsonObject tree = co_await getTree();
    QList<QJsonObject> files;
    _collectFiles(tree, files, names);
    result.totalFiles = int(files.size());
    if (deleteAfterSync && approveDeletion) {
        QCoro::Task<bool> asking = approveDeletion(result.totalFiles);
        const bool approved = co_await asking;
        if (!approved)
            co_return false;
    }
    status(QStringLiteral("Downloading %1 files...").arg(result.totalFiles));

    Destination target(destination);
    // The local path, or none when the path is refused (without a request).
    const auto resolve = [&target](const TreeFile &file) {
        const std::lock_guard lock(target.lock);
        try {
            return std::optional<QString>(target.paths.resolve(file.remotePath, file.patientId));
        } catch (const AppException &) {
            return std::optional<QString>();
        }
    };
    // With deletion on, a file landing on one already written in this sync
    // would replace a copy whose original the phone has deleted. The commit
    // checks again: the current file may not be in place yet.
    const auto alreadyTaken = [&target, deleteAfterSync](const QString &localPath) {
        if (!deleteAfterSync)
            return false;
        const std::lock_guard lock(target.lock);
        return target.holdsWritten(localPath);
    };
    // The next file's download goes out behind the current one's exchanges,
    // so the transfer never waits for this thread between two files; only
    // where the current file cannot stop the sync, and never onto a path
    // the current file may take.
    std::unique_ptr<Fetch> ahead;
    std::exception_ptr failure;
    try {
        for (int number = 1; number <= result.totalFiles; ++number) {
            std::unique_ptr<Fetch> fetch = std::move(ahead);
            if (!fetch)
                requireSameSession(session);
            const TreeFile file(files[number - 1]);
            std::optional<QString> localPath = fetch ? std::optional<QString>(fetch->job.localPath) : resolve(file);
            if (!fetch && localPath && alreadyTaken(*localPath)) {
                qCDebug(lcWifiSync).noquote() << "❌ Download failed:" << pathText::shown(file.remotePath) << "-"
                                              << pathText::shown(textOf(alreadyWritten(*localPath)));
                localPath.reset();
            } else if (!fetch && localPath) {
                fetch = startFetch(session, deleteAfterSync, FileJob{file.remotePath, *localPath, &target, file.size}, 0);
            }

            if (fetch && file.sizeIsValid() && number < result.totalFiles) {
                try {
                    const TreeFile next(files[number]);
                    const std::optional<QString> nextPath = resolve(next);
                    if (nextPath && !alreadyTaken(*nextPath) && !(deleteAfterSync && *nextPath == *localPath)) {
                        const quint64 last = fetch->receipt ? fetch->receipt->ticket : fetch->download.ticket;
                        ahead = startFetch(session, deleteAfterSync, FileJob{next.remotePath, *nextPath, &target, next.size},
                                           last);
                    }
                } catch (const AppException &) {
                    // Met at its turn.
                }
            }

            bool done = false;
            if (fetch) {
                done = co_await finishFetch(*fetch);
                // It never went out: the session moved on meanwhile.
                if (!fetch->sent)
                    requireSameSession(session);
            }
            if (done) {
                ++result.downloadedFiles;
                if (!file.sizeIsValid())
                    throw AppException(QStringLiteral("The size of %1 is not an integer").arg(pathText::shown(file.remotePath)));
                result.totalBytes += file.size.value_or(0);
            } else {
                ++result.failedFiles;
                result.failedPaths.append(file.remotePath);
            }
            if (onProgress)
                onProgress(number, result.totalFiles);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (ahead)
        co_await dropFetch(*ahead);
    if (failure)
        std::rethrow_exception(failure);
    co_return true;
}

QCoro::Task<bool> WifiSyncClient::downloadFile(bool deleteAfterSync, QString localPath, QString remotePath)
{
    const std::shared_ptr<WifiSyncClient> self = shared_from_this();
    const Session session = requireSession();
    const FileJob job{remotePath, localPath, nullptr, std::nullopt};
    const std::unique_ptr<Fetch> fetch = startFetch(session, deleteAfterSync, job, 0);
    co_return co_await finishFetch(*fetch);
}

std::unique_ptr<WifiSyncClient::Fetch> WifiSyncClient::startFetch(Session session, bool deleteAfterSync, FileJob job,
                                                                   quint64 after)
{
    auto fetch = std::make_unique<Fetch>(*this, session, deleteAfterSync, std::move(job));
    Fetch *const on = fetch.get();
    on->url = WifiSyncProtocol::downloadUrl(session.baseUrl, on->job.remotePath);
    // An address that is not one goes nowhere; finishFetch() names it.
    CurlTransfer::Request request = phoneRequest(on->url.isValid() ? on->url : QUrl());
    request.inactivity = m_timeouts.inactivity;
    request.keepLimit = ignoredBodyLimit;
    request.after = after;
    // A file after another goes only while the sync still has its phone.
    request.proceed = [this, on] {
        on->sent = isCurrent(on->session);
        return on->sent;
    };
    request.begin = [on](qint64 announced) { on->sink.begin(announced); };
    request.write = [on](const char *data, qint64 size) { on->sink.write(data, size); };
    request.end = [on](const CurlTransfer::Answer &answer) { on->settle(answer); };
    on->download = m_transfer->start(request);
    if (deleteAfterSync) {
        const QUrl url = WifiSyncProtocol::requestUrl(session.baseUrl, confirmPath);
        on->receiptBody.setData(WifiSyncProtocol::confirmBody(on->job.remotePath));
        on->receiptBody.open(QIODevice::ReadOnly);
        CurlTransfer::Request receipt = confirmation(url, on->receiptBody, m_timeouts.confirm);
        receipt.after = on->download.ticket;
        // Only the phone that sent the file may be told to delete it, and
        // only once the file is durably here.
        receipt.proceed = [this, on] {
            on->confirmed = on->confirmable && isCurrent(on->session);
            return on->confirmed;
        };
        on->receipt = m_transfer->start(receipt);
    }
    return fetch;
}

QCoro::Task<bool> WifiSyncClient::finishFetch(Fetch &fetch)
{
    QFuture<CurlTransfer::Answer> downloading = fetch.download.answer;
    const CurlTransfer::Answer answer = co_await downloading;
    fetch.sink.reportProgress();
    // The file is over once its confirmation is.
    CurlTransfer::Answer receipt;
    if (fetch.receipt) {
        QFuture<CurlTransfer::Answer> confirming = fetch.receipt->answer;
        receipt = co_await confirming;
    }
    if (!fetch.sent)
        co_return false;
    QString failure;
    try {
        if (!fetch.url.isValid())
            throw AppException(QStringLiteral("Invalid address %1").arg(fetch.session.baseUrl));
        requireAnswer(answer, "GET", fetch.url);
        if (answer.status != 200)
            throw AppException(QStringLiteral("Download failed: %1").arg(answer.status));
    } catch (const std::exception &error) {
        failure = textOf(error);
    }
    if (!failure.isEmpty()) {
        qCDebug(lcWifiSync).noquote() << "❌ Download failed:" << pathText::shown(fetch.job.remotePath) << "-"
                                      << pathText::shown(failure);
        co_return false;
    }
    qCDebug(lcWifiSync).noquote() << "✅ Downloaded:" << pathText::shown(fetch.job.remotePath) << "->"
                                  << pathText::shown(fetch.job.localPath);
    if (fetch.confirmed) {
        try {
            requireAnswer(receipt, "POST", WifiSyncProtocol::requestUrl(fetch.session.baseUrl, confirmPath));
        } catch (const std::exception &error) {
            logConfirmFailure(error);
        }
    } else if (fetch.deleteAfterSync && !fetch.confirmable) {
        qCDebug(lcWifiSync).noquote() << "Not confirmed:" << pathText::shown(fetch.job.remotePath)
                                      << "- the answer did not mark its end, so it stays on the phone";
    }
    co_return true;
}

QCoro::Task<void> WifiSyncClient::dropFetch(Fetch &fetch)
{
    m_transfer->cancel(fetch.download.ticket);
    if (fetch.receipt)
        m_transfer->cancel(fetch.receipt->ticket);
    QFuture<CurlTransfer::Answer> downloading = fetch.download.answer;
    co_await downloading;
    if (fetch.receipt) {
        QFuture<CurlTransfer::Answer> confirming = fetch.receipt->answer;
        co_await confirming;
    }
}

QCoro::Task<void> WifiSyncClient::confirmReceipt(QString remotePath)
{
    const std::shared_ptr<WifiSyncClient> self = shared_from_this();
    if (!m_isConnected || !m_baseUrl)
        co_return;
    const Session session{*m_baseUrl};
    co_await confirm(session, remotePath);
}

QCoro::Task<void> WifiSyncClient::confirm(Session session, QString remotePath)
{
    // Only the phone that sent the file may be told to delete it.
    if (!isCurrent(session))
        co_return;
    try {
        const QUrl url = checkedUrl(session.baseUrl, confirmPath);
        QBuffer body;
        body.setData(WifiSyncProtocol::confirmBody(remotePath));
        body.open(QIODevice::ReadOnly);
        const CurlTransfer::Request request = confirmation(url, body, m_timeouts.confirm);
        co_await exchangeWithPhone(*m_transfer, request);
    } catch (const std::exception &error) {
        logConfirmFailure(error);
    }
}

void WifiSyncClient::_collectFiles(const QJsonObject &node, QList<QJsonObject> &files, const QStringList &names)
{
    const QJsonValue pathValue = node.value(QLatin1String("path"));
    if (!isAbsent(pathValue) && !pathValue.isString())
        throw AppException(QStringLiteral("A folder in the tree has a \"path\" that is not text"));
    const QStringList segments = pathValue.toString().split(QLatin1Char('/'));
    if (segments.size() >= 2) {
        const QString folder = segments[1].toLower();
        bool selected = false;
        for (const QString &name : names)
            selected = selected || folder.contains(name.toLower());
        if (!selected)
            return;
    }
    for (const QJsonValue &file : arrayMember(node, QLatin1String("files"), QStringLiteral("\"files\""))) {
        if (!file.isObject())
            throw AppException(QStringLiteral("A file in the tree is not an object"));
        files.append(file.toObject());
    }
    for (const QJsonValue &child : arrayMember(node, QLatin1String("subfolders"), QStringLiteral("\"subfolders\""))) {
        if (!child.isObject())
            throw AppException(QStringLiteral("A folder in the tree is not an object"));
        _collectFiles(child.toObject(), files, names);
    }
}

QCoro::Task<QStringList> WifiSyncClient::discoverDevices(WifiDiscoveryOptions options)
{
    // One transfer for all probes: they run together on its one thread.
    auto transfer = std::make_shared<CurlTransfer>();
    const int port = options.port;
    const Duration limit = options.probeLimit;
    PeerDiscovery::Prober prober = [transfer, port, limit](QString address) {
        return _checkDevice(transfer, address, port, limit);
    };
    co_return co_await PeerDiscovery::run(options.addresses, prober);
}

QCoro::Task<bool> WifiSyncClient::_checkDevice(std::shared_ptr<CurlTransfer> transfer, QString address, int port,
                                               Duration limit)
{
    const QUrl url = WifiSyncProtocol::requestUrl(WifiSyncProtocol::baseUrl(address, port), handshakePath);
    if (!url.isValid())
        co_return false;
    CurlTransfer::Request request = phoneRequest(url);
    request.deadline = limit;
    request.headOnly = true;
    QFuture<CurlTransfer::Answer> answering = transfer->start(request).answer;
    const CurlTransfer::Answer answer = co_await answering;
    // No answer in time: nothing there.
    co_return answer.transportError == QNetworkReply::NoError && answer.status == 200;
}

WifiSyncClient::Session WifiSyncClient::requireSession() const
{
    if (!m_isConnected || !m_baseUrl)
        throw AppException(QStringLiteral("Not connected"));
    return Session{*m_baseUrl};
}

void WifiSyncClient::requireSameSession(const Session &session) const
{
    if (!m_isConnected)
        throw AppException(QStringLiteral("Not connected"));
    if (!isCurrent(session))
        throw AppException(QStringLiteral("The connection to the phone changed during the sync"));
}

bool WifiSyncClient::isCurrent(const Session &session) const
{
    const std::lock_guard lock(m_stateLock);
    // Connecting again to the same phone leaves its sync going.
    return m_isConnected && m_baseUrl == session.baseUrl;
}

void WifiSyncClient::status(const QString &text) const
{
    if (onStatus)
        onStatus(text);
}
