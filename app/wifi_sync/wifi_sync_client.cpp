#include "wifi_sync/wifi_sync_client.h"

#include "platform/http/curl_transfer.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "wifi_sync/local_sync_path.h"
#include "wifi_sync/staged_file.h"
#include "wifi_sync/wifi_sync_logging.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QObject>
#include <QSet>

#include <atomic>
#include <exception>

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

// The answer; throws what stopped the exchange.
QCoro::Task<CurlTransfer::Answer> exchangeWithPhone(CurlTransfer &transfer, CurlTransfer::Request request)
{
    const QString method = QString::fromLatin1(request.method);
    const QUrl url = request.url;
    QFuture<CurlTransfer::Answer> answering = transfer.start(std::move(request)).answer;
    CurlTransfer::Answer answer = co_await answering;
    if (answer.writeFailure)
        std::rethrow_exception(answer.writeFailure);
    if (answer.transportError != QNetworkReply::NoError)
        throw HttpError(method, url, answer.transportError);
    // No Accept-Encoding is sent; bytes in another encoding would be taken as they are.
    const QByteArray encoding = answer.header("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        throw AppException(QStringLiteral("The phone sent an answer in the encoding \"%1\"").arg(QString::fromLatin1(encoding)));
    co_return answer;
}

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

} // namespace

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
        if (m_job.paths) {
            m_job.paths->prepareFolder(m_job.localPath);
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

    void commit(bool durable) { m_file.value().commit(durable); }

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
    m_baseUrl = base;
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
        m_isConnected = false;
        m_deviceInfo.reset();
        if (!failure.isEmpty())
            qCDebug(lcWifiSync).noquote() << "❌ Connection failed:" << failure;
        status(QStringLiteral("Connection failed: %1").arg(failure.isEmpty() ? QString::number(answer.status) : failure));
        co_return false;
    }
    m_deviceInfo = answer.json.object();
    m_isConnected = true;
    const QJsonValue platform = m_deviceInfo->value(QLatin1String("platform"));
    status(QStringLiteral("Connected to %1 device")
               .arg(platform.isString() ? platform.toString() : QStringLiteral("an unknown")));
    qCDebug(lcWifiSync).noquote() << "✅ Connected to" << base;
    co_return true;
}

void WifiSyncClient::disconnect()
{
    ++m_generation;
    m_isConnected = false;
    m_baseUrl.reset();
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
        qCDebug(lcWifiSync).noquote() << "Error listing patients:" << textOf(error);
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
        qCDebug(lcWifiSync).noquote() << "Error getting tree:" << textOf(error);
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

    // With deletion on, a second file landing on a path already written in
    // this sync would replace a copy whose original the phone has deleted.
    QSet<QString> written;
    LocalSyncPath paths(destination);
    for (int number = 1; number <= result.totalFiles; ++number) {
        requireSameSession(session);
        const QJsonObject &file = files[number - 1];
        const QJsonValue pathValue = file.value(QLatin1String("path"));
        if (!pathValue.isString())
            throw AppException(QStringLiteral("A file in the tree has no text \"path\""));
        const QString remotePath = pathValue.toString();
        const QJsonValue sizeValue = file.value(QLatin1String("size"));
        const std::optional<qint64> size = WifiSyncProtocol::integerValue(sizeValue);

        bool done = false;
        QString localPath;
        try {
            localPath = paths.resolve(remotePath, file.value(QLatin1String("patientId")));
        } catch (const AppException &) {
            // Refused without a request; it counts as failed below.
        }
        if (!localPath.isEmpty() && deleteAfterSync && written.contains(localPath)) {
            qCDebug(lcWifiSync).noquote() << "❌ Download failed:" << remotePath << "-"
                                          << QStringLiteral("%1 was already written in this sync").arg(localPath);
        } else if (!localPath.isEmpty()) {
            const FileJob job{remotePath, localPath, &paths, size};
            done = co_await fetchFile(session, deleteAfterSync, job);
        }

        if (done) {
            ++result.downloadedFiles;
            written.insert(localPath);
            if (!size && !isAbsent(sizeValue))
                throw AppException(QStringLiteral("The size of %1 is not an integer").arg(remotePath));
            result.totalBytes += size.value_or(0);
        } else {
            ++result.failedFiles;
            result.failedPaths.append(remotePath);
        }
        if (onProgress)
            onProgress(number, result.totalFiles);
    }
    co_return true;
}

QCoro::Task<bool> WifiSyncClient::downloadFile(bool deleteAfterSync, QString localPath, QString remotePath)
{
    const std::shared_ptr<WifiSyncClient> self = shared_from_this();
    const Session session = requireSession();
    const FileJob job{remotePath, localPath, nullptr, std::nullopt};
    co_return co_await fetchFile(session, deleteAfterSync, job);
}

QCoro::Task<bool> WifiSyncClient::fetchFile(Session session, bool deleteAfterSync, FileJob job)
{
    FileSink sink(*this, job);
    bool confirmable = false;
    QString failure;
    try {
        const QUrl url = WifiSyncProtocol::downloadUrl(session.baseUrl, job.remotePath);
        if (!url.isValid())
            throw AppException(QStringLiteral("Invalid address %1").arg(session.baseUrl));
        CurlTransfer::Request request = phoneRequest(url);
        request.inactivity = m_timeouts.inactivity;
        request.keepLimit = ignoredBodyLimit;
        request.begin = [&sink](qint64 announced) { sink.begin(announced); };
        request.write = [&sink](const char *data, qint64 size) { sink.write(data, size); };
        const CurlTransfer::Answer answer = co_await exchangeWithPhone(*m_transfer, request);
        sink.reportProgress();
        if (answer.status != 200)
            throw AppException(QStringLiteral("Download failed: %1").arg(answer.status));
        // A length or a last chunk proves the body whole (a body cut short of
        // either failed above). A body that ends only with the connection
        // proves nothing (a peer that drops it early looks the same) unless
        // it holds the bytes the tree announced; the tree's size alone never
        // rejects a file, which may have changed on the phone since the tree
        // was read.
        const bool provenWhole = answer.delimited || (job.size && *job.size == answer.received);
        confirmable = deleteAfterSync && provenWhole;
        // Waiting for the disk is not for the client's thread; a rename is
        // over at once.
        if (confirmable) {
            auto commit = [&sink] { sink.commit(true); };
            co_await runBlocking(commit);
        } else {
            sink.commit(false);
        }
    } catch (const std::exception &error) {
        failure = textOf(error);
    }
    if (!failure.isEmpty()) {
        qCDebug(lcWifiSync).noquote() << "❌ Download failed:" << job.remotePath << "-" << failure;
        co_return false;
    }
    qCDebug(lcWifiSync).noquote() << "✅ Downloaded:" << job.remotePath << "->" << job.localPath;
    if (confirmable)
        co_await confirm(session, job.remotePath);
    else if (deleteAfterSync)
        qCDebug(lcWifiSync).noquote() << "Not confirmed:" << job.remotePath
                                      << "- the answer did not mark its end, so it stays on the phone";
    co_return true;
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
        CurlTransfer::Request request = phoneRequest(url);
        request.method = "POST";
        request.headers.append(QNetworkReply::RawHeaderPair("Content-Type", "application/json; charset=utf-8"));
        request.body = &body;
        request.inactivity = m_timeouts.confirm;
        request.keepLimit = ignoredBodyLimit;
        co_await exchangeWithPhone(*m_transfer, request);
    } catch (const std::exception &error) {
        qCDebug(lcWifiSync).noquote() << "Confirm receipt error:" << textOf(error);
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
    // Connecting again to the same phone leaves its sync going.
    return m_isConnected && m_baseUrl == session.baseUrl;
}

void WifiSyncClient::status(const QString &text) const
{
    if (onStatus)
        onStatus(text);
}
