/*
 * Renames and deletes single documents on the cloud or device backend named by a StorageSite,
 * after the path guard has checked each path and name. Cloud renames check the target name, copy
 * the object and only then delete the old one, while device renames and deletes do their disk work
 * through runBlocking on locations under the device root. Deleting a cloud document also removes
 * its entry under files/ in the database.
 */
#include "controller/file_operations.h"

#include "controller/cloud_tree.h"
#include "controller/device_tree.h"
#include "controller/drive_logging.h"
#include "controller/local_file_copy.h"
#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/path_text.h"
#include "utils/rename_without_replacing.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

// Removes the file (or link) itself; false with errno set when it cannot.
bool removeFile(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

} // namespace

FileOperations::FileOperations(FirebaseStorageClient &storage, FirebaseDatabaseClient &database, CloudTree &cloudTree,
                               const StoragePathGuard &guard)
    : m_storage(storage)
    , m_database(database)
    , m_cloudTree(cloudTree)
    , m_guard(guard)
{
}

QString FileOperations::folderOf(const QString &path)
{
    // "7/scans/a.pdf" gives "7/scans"; a path without any slash gives an empty folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QCoro::Task<bool> FileOperations::updateFileName(StorageSite site, QString oldPath, QString newName)
{
    // Every check runs before any storage is touched, so a rejected path or name changes nothing;
    // false means the name was already the same.
    m_guard.checkTreeRoot(oldPath);
    StoragePathGuard::checkName(newName);
    StorageLayout::checkDocumentName(newName);
    const QString folder = folderOf(oldPath);
    // Example: oldPath "7/scans/a.pdf" and newName "b.pdf" give newPath "7/scans/b.pdf".
    const QString newPath = folder + QLatin1Char('/') + newName;
    m_guard.checkPath(newPath);
    // Writing the file onto itself and then deleting the old one would
    // delete the only copy.
    if (newPath == oldPath)
        co_return false;

    if (site.backend == StorageBackend::cloud) {
        co_await renameCloud(oldPath, newPath);
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("File renamed (cloud): %1 → %2")
                                                          .arg(oldPath, newPath));
        co_return true;
    }

    const QString root = site.requireDeviceRoot();
    const QString oldLocal = StoragePathGuard::deviceLocation(root, oldPath);
    const QString newLocal = StoragePathGuard::deviceLocation(root, newPath);
    // The lambda captures only copies of these strings, so the blocking job does not reach this
    // object.
    const QString takenText = nameExistsText(newPath);
    auto rename = [oldLocal, newLocal, takenText] { renameDevice(oldLocal, newLocal, takenText); };
    co_await runBlocking(rename);
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("File renamed (device): %1 → %2")
                                                      .arg(oldLocal, newLocal));
    co_return true;
}

QCoro::Task<> FileOperations::renameCloud(QString oldPath, QString newPath)
{
    // A taken name fails before anything is copied; if deleting the old object fails, both the old
    // and the new object remain.
    const bool taken = co_await m_cloudTree.objectExists(newPath);
    if (taken)
        throw AppException(nameExistsText(newPath));
    // The old object goes only once its copy is complete.
    co_await m_cloudTree.copyObject(oldPath, newPath);
    co_await m_storage.deleteObject(oldPath);
}

// Tries a rename that refuses to replace, and falls back to copy then remove only when that fails
// for another reason than an existing target.
void FileOperations::renameDevice(const QString &oldLocal, const QString &newLocal, const QString &taken)
{
    if (!DeviceTree::exists(oldLocal))
        throw AppException(QStringLiteral("Local file not found: %1").arg(oldLocal));
    const QByteArray from = QFile::encodeName(oldLocal);
    const QByteArray to = QFile::encodeName(newLocal);
    // One spelling of the same file (a change of letter case where the file
    // system ignores it) is a plain rename.
    if (DeviceTree::exists(newLocal)) {
        if (!DeviceTree::isSameEntry(oldLocal, newLocal))
            throw AppException(taken);
        if (std::rename(from.constData(), to.constData()) != 0)
            throw AppException(
                QStringLiteral("Could not rename %1: %2").arg(itemText(oldLocal), diskFailureReason(errno)));
        return;
    }
    // Never over a file that appeared meanwhile.
    if (renameWithoutReplacing(from.constData(), to.constData()))
        return;
    // EEXIST means a file with the new name exists at the target, possibly created after the check
    // above.
    if (errno == EEXIST)
        throw AppException(taken);
    // The move failed: copy, then remove the old file.
    LocalFileCopy::Watch watch;
    // keep makes the copy refuse an existing target, reported as NameTaken, so nothing already
    // there is overwritten.
    watch.existing = LocalFileCopy::Existing::keep;
    try {
        LocalFileCopy::copy(oldLocal, newLocal, watch);
    } catch (const LocalFileCopy::NameTaken &) {
        throw AppException(taken);
    } catch (const LocalFileCopy::Failure &failure) {
        throw AppException(QStringLiteral("Could not rename %1: %2").arg(itemText(oldLocal), failure.reason()));
    }
    // The new file is complete by now, so the message reports the rename as done and names only
    // the old file left behind.
    if (!removeFile(oldLocal))
        throw AppException(QStringLiteral("Renamed to \"%1\", but could not remove %2: %3")
                               .arg(pathText::shown(pathText::lastSegment(newLocal)), itemText(oldLocal),
                                    diskFailureReason(errno)));
}

// A document missing from cloud storage is skipped before its database entry under files/ is
// removed; on the device a missing file is also no failure.
QCoro::Task<> FileOperations::deleteFileByPath(StorageSite site, QString path)
{
    m_guard.checkTreeRoot(path);
    if (site.backend == StorageBackend::cloud) {
        co_await m_cloudTree.deleteObjectIfStored(path);
        co_await m_database.remove(QStringLiteral("files/") + StorageLayout::_safeKey(path));
    } else {
        const QString local = StoragePathGuard::deviceLocation(site.requireDeviceRoot(), path);
        auto remove = [local] {
            if (!DeviceTree::exists(local))
                return;
            // A link goes itself, never what it points to; a folder is not a file.
            if (!removeFile(local))
                throw AppException(
                    QStringLiteral("Could not delete %1: %2").arg(itemText(local), diskFailureReason(errno)));
        };
        co_await runBlocking(remove);
    }
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("File deleted: %1").arg(path));
}
