#include "controller/cloud_tree_copy.h"

#include "controller/blocking_job.h"
#include "controller/device_tree.h"
#include "controller/drive_logging.h"
#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/preferences.h"
#include "utils/app_exception.h"
#include "utils/path_text.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString lastSegment(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The absolute path with its links resolved as far as it exists.
QString resolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(path);
    QStringList missing;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        if (info.path() == existing)
            break;
        missing.prepend(info.fileName());
        existing = info.path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    missing.prepend(canonical.isEmpty() ? existing : canonical);
    return QDir::cleanPath(missing.join(QLatin1Char('/')));
}

bool isWithin(const QString &inner, const QString &outer)
{
    return inner == outer || pathText::isStrictlyBelow(inner, outer);
}

QCoro::Task<> ensureDirectory(QString directory)
{
    auto create = [directory] { DeviceTree::_ensureDir(directory); };
    co_await runBlocking(create);
}

} // namespace

CloudTreeCopy::CloudTreeCopy(FirebaseStorageClient &storage)
    : m_storage(storage)
{
}

QCoro::Task<> CloudTreeCopy::syncCloudTreeToDesktop(StorageSite site, QString target)
{
    if (!QDir::isAbsolutePath(target))
        throw AppException(QStringLiteral("The target folder must be an absolute path"));
    if (site.backend == StorageBackend::device) {
        const QString root = site.requireDeviceRoot();
        checkDeviceTarget(root, target);
        co_await ensureDirectory(target);
        co_await _copyDirRecursively(root, target);
    } else {
        FirebaseStorageClient &storage = m_storage;
        const std::optional<qint64> doctorId = readDoctorId();
        if (!doctorId)
            throw AppException(QStringLiteral("No doctor is signed in"));
        co_await ensureDirectory(target);
        // The doctor root's own marker is not copied, only the record folders.
        const StorageListing records = co_await storage.list(QString::number(*doctorId));
        Missed missed;
        for (const QString &record : records.prefixes)
            co_await _downloadFolderRec(storage, record, target, missed);
        if (!missed.isEmpty())
            throw AppException(QStringLiteral("Sync incomplete: %1 item(s) not copied: %2")
                                   .arg(missed.size())
                                   .arg(listedPaths(missed)));
    }
    qCDebug(lcDrive).noquote() << QStringLiteral("Sync completed to: %1").arg(target);
}

QCoro::Task<> CloudTreeCopy::_downloadFolderRec(FirebaseStorageClient &storage, QString folder, QString parent,
                                                Missed &missed)
{
    // A folder name from the cloud must stay one level below `parent`.
    const QString name = lastSegment(folder);
    try {
        StoragePathGuard::checkName(name);
    } catch (const AppException &refused) {
        qCDebug(lcDrive).noquote() << QStringLiteral("Failed to download %1: %2").arg(folder, refused.text());
        missed.append(folder + QLatin1Char('/'));
        co_return;
    }
    try {
        const StorageListing listing = co_await storage.list(folder);
        const QString directory = StorageLayout::joinLocal({parent, name});
        qCDebug(lcDrive).noquote() << QStringLiteral("Creating directory: %1").arg(directory);
        co_await ensureDirectory(directory);
        for (const QString &object : listing.items)
            co_await downloadObject(storage, object, directory, missed);
        for (const QString &prefix : listing.prefixes)
            co_await _downloadFolderRec(storage, prefix, directory, missed);
    } catch (...) {
        qCDebug(lcDrive).noquote() << QStringLiteral("_downloadFolderRec error for %1: %2")
                                          .arg(folder, failureText(std::current_exception()));
        throw;
    }
}

QCoro::Task<> CloudTreeCopy::downloadObject(FirebaseStorageClient &storage, QString object, QString directory,
                                            Missed &missed)
{
    const QString name = lastSegment(object);
    try {
        StoragePathGuard::checkName(name);
        // Streamed without a size limit; an empty object (a record marker)
        // arrives as an empty file. The stored size tells a body cut short
        // that came without a length.
        const QString file = StorageLayout::joinLocal({directory, name});
        const StorageObjectMetadata stored = co_await storage.getMetadata(object);
        const FirebaseStorageClient::Progress noProgress;
        co_await storage.downloadToFile(object, file, noProgress, nullptr, stored.size);
        qCDebug(lcDrive).noquote() << QStringLiteral("Downloaded: %1").arg(name);
    } catch (...) {
        qCDebug(lcDrive).noquote() << QStringLiteral("Failed to download %1: %2")
                                          .arg(object, failureText(std::current_exception()));
        missed.append(object);
    }
}

QCoro::Task<> CloudTreeCopy::_copyDirRecursively(QString source, QString target)
{
    auto copy = [source, target] { DeviceTree::_copyFolderRecursiveDevice(source, target); };
    co_await runBlocking(copy);
}

void CloudTreeCopy::checkDeviceTarget(const QString &deviceRoot, const QString &target)
{
    const QString root = resolvedPath(deviceRoot);
    const QString into = resolvedPath(target);
    // A file at root/X goes to into/X: that lies in the root when the target
    // is the root or below it, or when the root is into/R and holds R itself
    // (the root <app data>/vandro/42 holds 42, so <app data>/vandro is refused).
    bool overlaps = isWithin(into, root);
    if (!overlaps && isWithin(root, into)) {
        const QString below = QDir(into).relativeFilePath(root);
        overlaps = QFileInfo::exists(StorageLayout::joinLocal({root, below}))
            || QFileInfo(StorageLayout::joinLocal({root, below})).isSymLink();
    }
    if (overlaps)
        throw AppException(QStringLiteral("Cannot copy the device folder into %1: the copy would land inside the "
                                          "device folder itself")
                               .arg(target));
}
