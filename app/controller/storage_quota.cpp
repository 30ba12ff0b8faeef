/*
 * Measures the bytes the doctor's tree occupies in the cloud or on the device and turns them into
 * the storage card's used and total texts. A cloud walk lists each folder, fetches object sizes in
 * chunks and then recurses into sub-folders. All its requests share one cancel token, and
 * startWalk replaces that token so an older walk stops. The device sum runs on a worker. Both
 * entry points catch every failure and return the fallback texts.
 */
#include "controller/storage_quota.h"

#include "controller/device_tree_walker.h"
#include "controller/drive_logging.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/firebase/transfer_cancel_token.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/path_text.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Never fails: an object whose metadata cannot be read counts 0.
QCoro::Task<qint64> objectSize(FirebaseStorageClient &storage, QString path, std::shared_ptr<TransferCancelToken> stop)
{
    try {
        // The token is passed as a raw pointer; the shared_ptr parameter keeps it alive while this
        // request is suspended.
        const StorageObjectMetadata metadata = co_await storage.getMetadata(path, stop.get());
        co_return metadata.size;
    } catch (...) {
        logCaughtFailure(QStringLiteral("Size of %1 unknown").arg(path));
    }
    co_return 0;
}

QString gb(double amount)
{
    return QString::number(amount, 'f', 2);
}

} // namespace

StorageQuota::StorageQuota(FirebaseStorageClient &storage)
    : m_storage(storage)
{
}

StorageQuota::~StorageQuota()
{
    // A walk nobody waits for any more sends nothing more.
    if (m_stopNewest)
        m_stopNewest->cancel();
}

quint64 StorageQuota::startWalk()
{
    // The ticket rises before the old token is cancelled, so a caller holding an older ticket
    // fails isNewest from here on.
    ++m_newestWalk;
    if (m_stopNewest)
        m_stopNewest->cancel();
    // Walks started after this call pick up the fresh token, while older walks keep their
    // cancelled one.
    m_stopNewest = std::make_shared<TransferCancelToken>();
    return m_newestWalk;
}

QCoro::Task<StorageQuota::Texts> StorageQuota::storageQuotaFirebase(QString doctorId)
{
    qCDebug(lcDrive).noquote() << QStringLiteral("storageQuotaFirebase");
    // Without a prior startWalk, this walk gets a private token that nothing cancels.
    std::shared_ptr<TransferCancelToken> stop = m_stopNewest ? m_stopNewest : std::make_shared<TransferCancelToken>();
    try {
        const qint64 used = co_await _sumBytesRecursive(m_storage, doctorId, stop);
        co_return texts(QStringLiteral("Cloud"), used);
    } catch (...) {
        logCaughtFailure(QStringLiteral("storageQuotaFirebase error"));
    }
    co_return _setFallbackQuota();
}

QCoro::Task<StorageQuota::Texts> StorageQuota::storageQuotaDevice(std::optional<QString> syncRoot,
                                                                  std::optional<QString> deviceRoot)
{
    qCDebug(lcDrive).noquote() << QStringLiteral("storageQuotaDevice");
    try {
        if (!syncRoot && !deviceRoot)
            throw AppException(QStringLiteral("Device root not initialized"));
        // The sync folder wins when both are set.
        const QString directory = syncRoot ? *syncRoot : *deviceRoot;
        auto measure = [directory] { return _dirSizeBytes(directory); };
        const qint64 used = co_await runBlocking(measure);
        co_return texts(QStringLiteral("Device"), used);
    } catch (...) {
        logCaughtFailure(QStringLiteral("storageQuotaDevice error"));
    }
    co_return _setFallbackQuota();
}

QCoro::Task<qint64> StorageQuota::_sumBytesRecursive(FirebaseStorageClient &storage, QString folder,
                                                     std::shared_ptr<TransferCancelToken> stop)
{
    StorageListing listing;
    try {
        // A folder that cannot be listed counts 0 here instead of failing the whole walk.
        listing = co_await storage.list(folder, stop.get());
    } catch (...) {
        logCaughtFailure(QStringLiteral("Error in _sumBytesRecursive"));
        co_return 0;
    }
    qint64 sum = 0;
    const QList<QStringList> chunks = _chunkList(listing.items, metadataChunk);
    for (const QStringList &chunk : chunks) {
        // Cancellation is checked between chunks, so a chunk already started is still summed in
        // full.
        if (stop->isCancelled())
            co_return sum;
        // Every request of the chunk is under way before the first is awaited.
        std::vector<QCoro::Task<qint64>> requests;
        requests.reserve(size_t(chunk.size()));
        for (const QString &object : chunk)
            requests.push_back(objectSize(storage, object, stop));
        // Awaiting in order only delays the sum. With metadataChunk 10, 25 objects take three
        // rounds of 10, 10 and 5 requests.
        for (const QCoro::Task<qint64> &request : requests)
            sum += co_await request;
    }
    for (const QString &prefix : std::as_const(listing.prefixes)) {
        if (stop->isCancelled())
            co_return sum;
        sum += co_await _sumBytesRecursive(storage, prefix, stop);
    }
    co_return sum;
}

QList<QStringList> StorageQuota::_chunkList(const QStringList &list, qsizetype size)
{
    QList<QStringList> chunks;
    // Example: 25 entries with size 10 give entries 0–9, 10–19 and 20–24; an empty list gives no
    // chunks.
    for (qsizetype start = 0; start < list.size(); start += size)
        chunks.append(list.mid(start, size));
    return chunks;
}

qint64 StorageQuota::_dirSizeBytes(const QString &directory)
{
    qint64 sum = 0;
    const auto add = [&sum](const DeviceTreeWalker::Entry &entry) {
        std::error_code error;
        // A file whose size cannot be read adds nothing, and folders count 0. Returning true keeps
        // the walk going.
        const std::uintmax_t size = entry.isFolder ? 0 : fs::file_size(entry.path, error);
        if (!error)
            sum += qint64(size);
        return true;
    };
    DeviceTreeWalker walker;
    // A walk failure is only logged; the bytes counted before it are still returned.
    const QString failure = walker.walk(fs::path(QFile::encodeName(directory).toStdString()), add);
    if (!failure.isEmpty())
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Error calculating directory size: %1")
                                                          .arg(failure));
    return sum;
}

StorageQuota::Texts StorageQuota::_setFallbackQuota()
{
    return {QStringLiteral("0"), QStringLiteral("0")};
}

StorageQuota::Texts StorageQuota::texts(const QString &store, qint64 usedBytes)
{
    const double used = double(usedBytes) / double(bytesPerGb);
    // Clamped to 0..15 GB, so 16 GB used logs 0.00 left.
    const double left = std::clamp(totalGb - used, 0.0, double(totalGb));
    qCDebug(lcDrive).noquote() << QStringLiteral("%1 Storage - Total: %2 GB, Used: %3 GB, Left: %4 GB")
                                      .arg(store, QString::number(totalGb, 'f', 1), gb(used), gb(left));
    // Example: 1610612736 bytes gives used "1.50" and total "15".
    return {gb(used), QString::number(totalGb)};
}
