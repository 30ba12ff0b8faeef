/*
 * Creates, updates, renames and deletes record folders either in cloud storage or under a device
 * root, chosen by the site's backend. Each path is checked by the guard before use. A record
 * folder carries a marker whose custom metadata (cloud) or whose folder's .meta.json (device)
 * holds the record's name, disease and update time. Creating refuses a folder that already holds
 * another record's data but takes over one left empty or marker-only by a failed save. Renames
 * move or re-mark the folder and report what stayed undone through FolderMoveOutcome; deletion is
 * handed to FolderTreeDeletion.
 */
#include "controller/record_folder_operations.h"

#include "controller/cloud_tree.h"
#include "controller/device_tree.h"
#include "controller/drive_logging.h"
#include "controller/folder_tree_deletion.h"
#include "controller/meta_json_file.h"
#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "model/record/record_folder_clash.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/path_text.h"

#include <QDir>
#include <QFile>

namespace {

// A record folder path, checked: never the doctor's whole tree. Taken as
// given: a stored record keeps the folder its id names, even one that the
// rule for new names would not give ("42/Vitals " of another client).
QString checkedRecordFolder(const StoragePathGuard &guard, const QString &path)
{
    guard.checkTreeRoot(path);
    return path;
}

// The key under which the cloud marker's metadata and the device .meta.json hold the record's
// name, so both backends can name a folder's owner.
const QString patientNameKey = QStringLiteral("patient_name");

// Another record's folder, by its own name and by that record's name when
// its data says it.
AppException folderTakenFailure(const QString &folder, const QString &owner)
{
    // With a known owner the refusal names that record; otherwise it shows only the folder's last
    // segment.
    if (!owner.isEmpty())
        return AppException(RecordFolderClash::refusal(owner, folder));
    return AppException(QStringLiteral("The folder \"%1\" already holds another record's documents; choose another "
                                       "name")
                            .arg(pathText::shown(pathText::lastSegment(folder))));
}

// A record's name in the folder's record data; empty when it has none.
QString ownerOf(const StorageCustomMetadata &recordData)
{
    return recordData.value(patientNameKey);
}

// On the device: nothing but the marker, or nothing at all, is what a save
// that failed after creating the folder leaves. Throws for anything else.
void requireUnclaimedDirectory(const QString &directory, const QString &folder)
{
    // Hidden and system entries count too, so any entry besides the marker makes the folder taken;
    // a directory that does not exist lists nothing and passes.
    QStringList entries = QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.removeAll(QString::fromLatin1(StorageLayout::markerName));
    if (entries.isEmpty())
        return;
    // The owner's name is used only when patient_name is a JSON string; a missing key, another
    // type or an unreadable file gives a refusal without a name.
    const nlohmann::ordered_json recordData = MetaJsonFile(directory).read();
    const auto name = recordData.find(patientNameKey.toStdString());
    const bool named = name != recordData.end() && name->is_string();
    throw folderTakenFailure(folder, named ? QString::fromStdString(name->get<std::string>()) : QString());
}

} // namespace

// Only references are kept: the clients, the tree and the guard must outlive this object.
RecordFolderOperations::RecordFolderOperations(FirebaseStorageClient &storage, FirebaseDatabaseClient &database,
                                               CloudTree &cloudTree, const StoragePathGuard &guard)
    : m_storage(storage)
    , m_database(database)
    , m_cloudTree(cloudTree)
    , m_guard(guard)
{
}

// The marker is written with empty custom metadata; requireUnclaimedCloudFolder reads such a
// marker as a retryable leftover until updatePatients puts record data on it.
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
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Doctor folder created: %1").arg(doctorId));
}

QCoro::Task<> RecordFolderOperations::createPatients(StorageSite site, QString doctorId, QString name)
{
    const QString folderName = StorageLayout::recordFolderName(name);
    StoragePathGuard::checkName(folderName);
    const QString folderPath = StorageLayout::recordFolderPath(doctorId, name);
    m_guard.checkPath(folderPath);

    // The ownership check comes first, so the marker is written only when the listing showed no
    // folder or a marker-only leftover.
    if (site.backend == StorageBackend::cloud) {
        co_await requireUnclaimedCloudFolder(folderPath);
        co_await writeRecordMarker(folderPath);
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Patient folder (cloud) created: %1")
                                                          .arg(folderPath));
        co_return;
    }

    // The check, the folder and its marker run together in one blocking job.
    const QString directory = StoragePathGuard::deviceLocation(site.requireDeviceRoot(), folderPath);
    auto create = [directory, folderPath] {
        // A second create of the same name passes while the folder holds only the marker; once
        // updatePatients has written .meta.json there, it is refused.
        requireUnclaimedDirectory(directory, folderPath);
        DeviceTree::_ensureDir(directory);
        DeviceTree::_ensureKeep(directory);
    };
    co_await runBlocking(create);
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Patient folder (device) created: %1").arg(directory));
}

QCoro::Task<> RecordFolderOperations::requireUnclaimedCloudFolder(QString folderPath)
{
    // An empty listing, no objects and no subfolders, means there is no folder to take over.
    const StorageListing listing = co_await m_storage.list(folderPath);
    const QString marker = StorageLayout::markerPath(folderPath);
    if (listing.items.isEmpty() && listing.prefixes.isEmpty())
        co_return;
    // Exactly the marker and nothing else: its metadata decides whether the folder is a leftover
    // or another record's.
    if (listing.items == QStringList{marker} && listing.prefixes.isEmpty()) {
        // A marker without record data is what a save that failed after
        // creating the folder leaves: the retry takes the folder over.
        const StorageObjectMetadata markerData = co_await m_storage.getMetadata(marker);
        if (markerData.customMetadata.isEmpty())
            co_return;
        throw folderTakenFailure(folderPath, ownerOf(markerData.customMetadata));
    }
    // Anything beyond the marker is taken; the marker may be absent here, so its metadata is
    // fetched only if stored, to name the owner when it can.
    const std::optional<StorageObjectMetadata> markerData = co_await m_cloudTree.metadataIfStored(marker);
    throw folderTakenFailure(folderPath, markerData ? ownerOf(markerData->customMetadata) : QString());
}

QCoro::Task<> RecordFolderOperations::updatePatients(StorageSite site, QString disease, QString folderPath,
                                                     QString patientName)
{
    const QString folder = checkedRecordFolder(m_guard, folderPath);
    // One timestamp is taken for this save, used by whichever backend runs.
    const QString updatedAt = StorageLayout::isoTimeNow();

    if (site.backend == StorageBackend::cloud) {
        const QString marker = StorageLayout::markerPath(folder);
        // The record data lives in the marker's metadata, so a folder without a marker gets one
        // before the metadata is set.
        const bool marked = co_await m_cloudTree.objectExists(marker);
        if (!marked)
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
            // merge sets these three keys and keeps any other keys already in the folder's
            // .meta.json.
            MetaJsonFile(directory).merge(record);
        };
        co_await runBlocking(write);
    }
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Patient updated: %1").arg(folder));
}

QCoro::Task<FolderMoveOutcome> RecordFolderOperations::renamePatientFolder(StorageSite site, bool move, QString newPath,
                                                                          QString oldPath)
{
    // Both paths go through the guard before anything is compared or moved.
    const QString oldFolder = checkedRecordFolder(m_guard, oldPath);
    const QString newFolder = checkedRecordFolder(m_guard, newPath);
    // The record keeps its folder: copying it onto itself and deleting the
    // old tree would delete the only copy.
    if (oldFolder == newFolder)
        co_return FolderMoveOutcome();

    FolderMoveOutcome outcome;
    if (site.backend == StorageBackend::cloud)
        outcome = co_await renameCloud(move, newFolder, oldFolder);
    else
        outcome = co_await renameDevice(site.requireDeviceRoot(), move, newFolder, oldFolder);
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Patient folder renamed: %1 → %2")
                                                      .arg(oldFolder, newFolder));
    // A warning means the move went through but left something undone; it is logged, and the
    // outcome still carries it to the caller.
    if (!outcome.warning.isEmpty())
        qCDebug(lcDrive).noquote() << pathText::shown(outcome.warning);
    co_return outcome;
}

QCoro::Task<FolderMoveOutcome> RecordFolderOperations::renameCloud(bool move, QString newPath, QString oldPath)
{
    // Without a move only the marker changes: the new folder must not exist yet, it gets a marker
    // carrying no record data, and the old folder loses its marker while its documents stay where
    // they are.
    if (!move) {
        const bool occupied = co_await m_cloudTree.folderExists(newPath);
        if (occupied)
            throw AppException(folderExistsText(newPath));
        co_await writeRecordMarker(newPath);
        try {
            co_await m_storage.deleteObject(StorageLayout::markerPath(oldPath));
        } catch (const std::exception &) {
            // The old marker may stay: nothing is lost with it.
        }
        co_return FolderMoveOutcome();
    }
    // The move carries the old marker with the record data. The new folder
    // gets an empty marker only when the old one had none, and only after
    // the move, so a failed move leaves nothing at the new path.
    const QString takenText = folderExistsText(newPath);
    // takenText is the refusal used when the new path is already occupied; the returned failures
    // are passed on in the outcome instead of being thrown.
    const QList<FileFailure> leftovers = co_await m_cloudTree.moveFolder(oldPath, newPath, takenText);
    QString markerFailure;
    try {
        // The marker is checked after the move, since a moved old marker already carries the
        // record data and must not be replaced by an empty one.
        const bool marked = co_await m_cloudTree.objectExists(StorageLayout::markerPath(newPath));
        if (!marked)
            co_await writeRecordMarker(newPath);
    } catch (...) {
        // The documents have all moved: the record goes on to its new name.
        logCaughtFailure(QStringLiteral("Failed to write the marker of %1").arg(newPath));
        // The marker failure is kept as text for the outcome rather than rethrown, since the
        // documents are already at the new path.
        markerFailure = failureReason(std::current_exception());
    }
    co_return FolderMoveOutcome::of(newPath, leftovers, markerFailure);
}

QCoro::Task<FolderMoveOutcome> RecordFolderOperations::renameDevice(QString root, bool move, QString newPath,
                                                                  QString oldPath)
{
    const QString oldDirectory = StoragePathGuard::deviceLocation(root, oldPath);
    const QString newDirectory = StoragePathGuard::deviceLocation(root, newPath);
    auto rename = [oldDirectory, newDirectory, newPath, move] {
        QList<FileFailure> leftovers;
        // The old folder under another spelling is the same entry, so the new path existing is
        // then no clash.
        const bool sameFolder = DeviceTree::isSameEntry(oldDirectory, newDirectory);
        // The move branch needs the old folder to be present; with move false, or the old folder
        // gone, only the new folder's existence is checked.
        if (move && DeviceTree::exists(oldDirectory)) {
            leftovers = DeviceTree::moveFolder(oldDirectory, newDirectory, folderExistsText(newPath));
        } else {
            if (DeviceTree::exists(newDirectory) && !sameFolder)
                throw AppException(folderExistsText(newPath));
            // The old marker is removed only when the old folder is not the new one, whose marker
            // would otherwise go.
            if (!move && !sameFolder)
                QFile::remove(StorageLayout::joinLocal({oldDirectory, QString::fromLatin1(StorageLayout::markerName)}));
        }
        // The new folder is made and marked in every branch, which with move false is the only
        // thing that creates it.
        DeviceTree::_ensureDir(newDirectory);
        DeviceTree::_ensureKeep(newDirectory);
        return leftovers;
    };
    const QList<FileFailure> leftovers = co_await runBlocking(rename);
    // The device outcome names the local directory, where the cloud one names the storage path.
    co_return FolderMoveOutcome::of(newDirectory, leftovers);
}

QCoro::Task<> RecordFolderOperations::deletePatients(StorageSite site, QString folderPath)
{
    const QString folder = checkedRecordFolder(m_guard, folderPath);
    // The whole tree goes through FolderTreeDeletion, with the same guarded folder path on both
    // backends.
    FolderTreeDeletion deletion(m_cloudTree, m_database);
    co_await deletion.deleteTree(site, folder, QStringLiteral("Deleted patient"));
}
