#include "controller/record_folder_operations.h"

#include "controller/blocking_job.h"
#include "controller/cloud_tree.h"
#include "controller/device_tree.h"
#include "controller/drive_logging.h"
#include "controller/folder_tree_deletion.h"
#include "controller/meta_json_file.h"
#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "utils/app_exception.h"

#include <QFile>

namespace {

// The record folder a path names, checked: never the doctor's whole tree.
QString checkedRecordFolder(const StoragePathGuard &guard, const QString &path)
{
    const QString folder = StorageLayout::recordFolderPathOf(path);
    guard.checkTreeRoot(folder);
    return folder;
}

} // namespace

RecordFolderOperations::RecordFolderOperations(FirebaseStorageClient &storage, FirebaseDatabaseClient &database,
                                               CloudTree &cloudTree, const StoragePathGuard &guard)
    : m_storage(storage)
    , m_database(database)
    , m_cloudTree(cloudTree)
    , m_guard(guard)
{
}

QCoro::Task<> RecordFolderOperations::writeRecordMarker(QString folderPath)
{
    const StorageLayout::Marker marker = StorageLayout::marker(StorageLayout::MarkerKind::recordFolder);
    const StorageCustomMetadata noMetadata;
    co_await m_storage.uploadBytes(StorageLayout::markerPath(folderPath), marker.bytes, marker.contentType, noMetadata);
}

QCoro::Task<> RecordFolderOperations::createDoctorFolderInFirebase(QString doctorId)
{
    m_guard.checkPath(doctorId);
    const StorageLayout::Marker marker = StorageLayout::marker(StorageLayout::MarkerKind::doctorRoot);
    const StorageCustomMetadata noMetadata;
    co_await m_storage.uploadBytes(StorageLayout::markerPath(doctorId), marker.bytes, marker.contentType, noMetadata);
    qCDebug(lcDrive).noquote() << QStringLiteral("Doctor folder created: %1").arg(doctorId);
}

QCoro::Task<> RecordFolderOperations::createPatients(StorageSite site, QString doctorId, QString name)
{
    const QString folderName = StorageLayout::recordFolderName(name);
    StoragePathGuard::checkName(folderName);
    const QString folderPath = StorageLayout::recordFolderPath(doctorId, name);
    m_guard.checkPath(folderPath);

    if (site.backend == StorageBackend::cloud) {
        if (co_await m_cloudTree.folderExists(folderPath))
            throw AppException(folderExistsText(folderPath));
        co_await writeRecordMarker(folderPath);
        qCDebug(lcDrive).noquote() << QStringLiteral("Patient folder (cloud) created: %1").arg(folderPath);
        co_return;
    }

    const QString directory = StoragePathGuard::deviceLocation(site.requireDeviceRoot(), folderPath);
    auto create = [directory, folderPath] {
        if (DeviceTree::exists(directory))
            throw AppException(folderExistsText(folderPath));
        DeviceTree::_ensureDir(directory);
        DeviceTree::_ensureKeep(directory);
    };
    co_await runBlocking(create);
    qCDebug(lcDrive).noquote() << QStringLiteral("Patient folder (device) created: %1").arg(directory);
}

QCoro::Task<> RecordFolderOperations::updatePatients(StorageSite site, QString disease, QString folderPath,
                                                     QString patientName)
{
    const QString folder = checkedRecordFolder(m_guard, folderPath);
    const QString updatedAt = StorageLayout::isoTimeNow();

    if (site.backend == StorageBackend::cloud) {
        const QString marker = StorageLayout::markerPath(folder);
        if (!co_await m_cloudTree.objectExists(marker))
            co_await writeRecordMarker(folder);
        StorageCustomMetadata record;
        record.insert(QStringLiteral("patient_name"), patientName);
        record.insert(QStringLiteral("disease"), disease);
        record.insert(QStringLiteral("updated_at"), updatedAt);
        co_await m_storage.updateMetadata(marker, record);
    } else {
        const QString directory = StoragePathGuard::deviceLocation(site.requireDeviceRoot(), folder);
        const MetaJsonFile::Entries record{{QStringLiteral("patient_name"), patientName},
                                           {QStringLiteral("disease"), disease},
                                           {QStringLiteral("updated_at"), updatedAt}};
        auto write = [directory, record] {
            DeviceTree::_ensureDir(directory);
            DeviceTree::_ensureKeep(directory);
            MetaJsonFile(directory).merge(record);
        };
        co_await runBlocking(write);
    }
    qCDebug(lcDrive).noquote() << QStringLiteral("Patient updated: %1").arg(folder);
}

QCoro::Task<> RecordFolderOperations::renamePatientFolder(StorageSite site, bool move, QString newPath, QString oldPath)
{
    const QString oldFolder = checkedRecordFolder(m_guard, oldPath);
    const QString newFolder = checkedRecordFolder(m_guard, newPath);
    // The record keeps its folder: copying it onto itself and deleting the
    // old tree would delete the only copy.
    if (oldFolder == newFolder)
        co_return;

    if (site.backend == StorageBackend::cloud)
        co_await renameCloud(move, newFolder, oldFolder);
    else
        co_await renameDevice(site.requireDeviceRoot(), move, newFolder, oldFolder);
    qCDebug(lcDrive).noquote() << QStringLiteral("Patient folder renamed: %1 → %2").arg(oldFolder, newFolder);
}

QCoro::Task<> RecordFolderOperations::renameCloud(bool move, QString newPath, QString oldPath)
{
    if (!move) {
        if (co_await m_cloudTree.folderExists(newPath))
            throw AppException(folderExistsText(newPath));
        co_await writeRecordMarker(newPath);
        try {
            co_await m_storage.deleteObject(StorageLayout::markerPath(oldPath));
        } catch (const std::exception &) {
            // The old marker may stay: nothing is lost with it.
        }
        co_return;
    }
    // The move carries the old marker with the record data. The new folder
    // gets an empty marker only when the old one had none, and only after
    // the move, so a failed move leaves nothing at the new path.
    const QStringList moved = co_await m_cloudTree.moveFolder(oldPath, newPath);
    if (!moved.contains(StorageLayout::markerPath(newPath)))
        co_await writeRecordMarker(newPath);
}

QCoro::Task<> RecordFolderOperations::renameDevice(QString root, bool move, QString newPath, QString oldPath)
{
    const QString oldDirectory = StoragePathGuard::deviceLocation(root, oldPath);
    const QString newDirectory = StoragePathGuard::deviceLocation(root, newPath);
    auto rename = [oldDirectory, newDirectory, newPath, move] {
        const bool sameFolder = DeviceTree::isSameEntry(oldDirectory, newDirectory);
        if (DeviceTree::exists(newDirectory) && !sameFolder)
            throw AppException(folderExistsText(newPath));
        if (move && DeviceTree::exists(oldDirectory)) {
            DeviceTree::moveFolder(oldDirectory, newDirectory);
        } else if (!move && !sameFolder) {
            QFile::remove(StorageLayout::joinLocal({oldDirectory, QString::fromLatin1(StorageLayout::markerName)}));
        }
        DeviceTree::_ensureDir(newDirectory);
        DeviceTree::_ensureKeep(newDirectory);
    };
    co_await runBlocking(rename);
}

QCoro::Task<> RecordFolderOperations::deletePatients(StorageSite site, QString folderPath)
{
    const QString folder = checkedRecordFolder(m_guard, folderPath);
    FolderTreeDeletion deletion(m_cloudTree, m_database);
    co_await deletion.deleteTree(site, folder, QStringLiteral("Deleted patient"));
}
