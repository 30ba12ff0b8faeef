/*
 * Creates, renames or recolours, and deletes sub-folders of a record on whichever backend the
 * StorageSite names. Every operation vets names and paths with the guard before it touches
 * storage. In the cloud a folder is a marker object carrying colour and date metadata plus an
 * index record under folders/<key>. On the device it is a directory with a .keep marker and a
 * .meta.json file. Device work runs on a worker through runBlocking, while cloud renames move the
 * tree through CloudTree and then rewrite the marker and index.
 */
#include "controller/sub_folder_operations.h"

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
#include "utils/blocking_job.h"
#include "utils/path_text.h"

namespace {

using json = nlohmann::ordered_json;

QString folderNameTakenText()
{
    return QStringLiteral("A folder with this name already exists");
}

// One leading and one trailing "/" removed.
QString stripped(QString path)
{
    // Example: "/42/rec/" becomes "42/rec", while "//a" becomes "/a".
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

json indexRecord(const QString &path, const QString &name, const QString &parent, const QString &colour,
                 const QString &date)
{
    // Server timestamps fill modifiedTime and updatedAt, while date keeps the caller's local time
    // text.
    json record = json::object();
    record["path"] = path.toStdString();
    record["name"] = name.toStdString();
    record["parent"] = parent.toStdString();
    record["folderColor"] = colour.toStdString();
    record["date"] = date.toStdString();
    record["modifiedTime"] = FirebaseDatabaseClient::serverTimestamp();
    record["updatedAt"] = FirebaseDatabaseClient::serverTimestamp();
    return record;
}

} // namespace

SubFolderOperations::SubFolderOperations(FirebaseStorageClient &storage, FirebaseDatabaseClient &database,
                                         CloudTree &cloudTree, const StoragePathGuard &guard)
    : m_storage(storage)
    , m_database(database)
    , m_cloudTree(cloudTree)
    , m_guard(guard)
{
}

void SubFolderOperations::_writeMetaJson(const QDateTime &date, const QString &directory, const QString &colour)
{
    // modifiedTime takes the caller's date and updatedAt the moment of writing, both in local
    // time.
    const MetaJsonFile::Entries entries{{QStringLiteral("folderColor"), colour},
                                        {QStringLiteral("modifiedTime"), StorageLayout::isoTime(date)},
                                        {QStringLiteral("updatedAt"), StorageLayout::isoTimeNow()}};
    MetaJsonFile(directory).replace(entries);
}

QCoro::Task<> SubFolderOperations::writeMarker(QString folderPath, QString colour, QString date)
{
    const StorageLayout::Marker marker = StorageLayout::marker(StorageLayout::MarkerKind::subFolder);
    StorageCustomMetadata metadata;
    metadata.insert(QStringLiteral("folderColor"), colour);
    metadata.insert(QStringLiteral("modifiedTime"), date);
    // Colour and date are stored as custom metadata on the marker object.
    co_await m_storage.uploadBytes(StorageLayout::markerPath(folderPath), marker.bytes, marker.contentType, metadata);
}

QCoro::Task<FolderMoveOutcome> SubFolderOperations::writeDevice(QString root, QString oldPath, QString folderPath,
                                                                QDateTime date, QString colour)
{
    // Both locations are resolved and checked on the calling side, so a refused path throws before
    // any blocking work starts.
    const QString directory = StoragePathGuard::deviceLocation(root, folderPath);
    const QString oldDirectory = oldPath.isEmpty() ? QString() : StoragePathGuard::deviceLocation(root, oldPath);
    const QString takenText = nameExistsText(folderPath);
    auto write = [oldDirectory, directory, takenText, date, colour] {
        QList<FileFailure> leftovers;
        // An empty oldDirectory means create, or rewrite in place. On a rename, the old folder is
        // moved when it exists. When it is gone but the new name is taken, the taken text is
        // thrown rather than writing into that folder.
        if (!oldDirectory.isEmpty()) {
            // Merging into another folder would replace its files.
            if (DeviceTree::exists(oldDirectory))
                leftovers = DeviceTree::moveFolder(oldDirectory, directory, takenText);
            else if (DeviceTree::exists(directory))
                throw AppException(takenText);
        }
        // After any move, the directory, its marker and its metadata are ensured at the new
        // location, with the new colour and date.
        DeviceTree::_ensureDir(directory);
        DeviceTree::_ensureKeep(directory);
        _writeMetaJson(date, directory, colour);
        return leftovers;
    };
    const QList<FileFailure> leftovers = co_await runBlocking(write);
    // The leftovers of the move are handed back with the new directory.
    co_return FolderMoveOutcome::of(directory, leftovers);
}

QCoro::Task<> SubFolderOperations::createFolder(StorageSite site, QDateTime date, QString parent, QString colour,
                                                QString name)
{
    // The parent as the record stores it.
    const QString parentPath = stripped(parent);
    StoragePathGuard::checkName(name);
    // Example: parent "/42/rec/" and name "x" give "42/rec/x", whose first segment must then be
    // the signed-in doctor's id.
    const QString folderPath = parentPath + QLatin1Char('/') + name;
    m_guard.checkPath(folderPath);
    const QString dateText = StorageLayout::isoTime(date);

    // A folder of that name is another folder: writing over its colour and
    // date would report it as new.
    if (site.backend == StorageBackend::cloud) {
        // Any object or prefix under the path counts as taken, even without a marker.
        const StorageListing existing = co_await m_storage.list(folderPath);
        if (!existing.items.isEmpty() || !existing.prefixes.isEmpty())
            throw AppException(folderNameTakenText());
        // The marker goes first, so if the index write fails, the folder's marker already exists
        // in storage.
        co_await writeMarker(folderPath, colour, dateText);
        const json record = indexRecord(folderPath, name, parentPath, colour, dateText);
        co_await m_database.set(StorageLayout::folderIndexNode(folderPath), record);
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Folder Created (Firebase): %1").arg(folderPath));
        co_return;
    }
    const QString root = site.requireDeviceRoot();
    const QString directory = StoragePathGuard::deviceLocation(root, folderPath);
    // The existence check blocks, so it runs on a worker like the write.
    auto exists = [directory] { return DeviceTree::exists(directory); };
    const bool taken = co_await runBlocking(exists);
    if (taken)
        throw AppException(folderNameTakenText());
    // An empty old path makes writeDevice create rather than move.
    co_await writeDevice(root, QString(), folderPath, date, colour);
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Folder Created (Device): %1")
                                                      .arg(StoragePathGuard::deviceLocation(root, folderPath)));
}

QCoro::Task<FolderMoveOutcome> SubFolderOperations::updateFolder(StorageSite site, QDateTime date, QString folderPath,
                                                                 QString colour, QString newName)
{
    const QString oldPath = stripped(folderPath);
    // The last slash splits parent from name: "42/rec/old" gives parent "42/rec", and newName
    // "new" then gives "42/rec/new".
    const qsizetype slash = oldPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        throw AppException(QStringLiteral("The folder path %1 has no parent folder").arg(oldPath));
    // A rename of the doctor's whole folder is refused here, as it is for delete.
    m_guard.checkTreeRoot(oldPath);
    StoragePathGuard::checkName(newName);
    const QString parent = oldPath.left(slash);
    const QString newPath = parent + QLatin1Char('/') + newName;
    m_guard.checkPath(newPath);
    const QString dateText = StorageLayout::isoTime(date);
    // The same path means only the name fields, colour and date change, with no move; on the
    // device no old directory is passed.
    const bool samePath = newPath == oldPath;

    if (site.backend == StorageBackend::device) {
        // Named first: g++ 12 destroys a temporary made inside a co_await
        // expression twice, which drops a reference of the path it copied.
        const QString root = site.requireDeviceRoot();
        const QString movedFrom = samePath ? QString() : oldPath;
        co_return co_await writeDevice(root, movedFrom, newPath, date, colour);
    }

    // Without a move, only the marker is rewritten and the index record's listed fields are
    // updated in place.
    if (samePath) {
        co_await writeMarker(oldPath, colour, dateText);
        json changes = json::object();
        changes["name"] = newName.toStdString();
        changes["folderColor"] = colour.toStdString();
        changes["date"] = dateText.toStdString();
        changes["modifiedTime"] = FirebaseDatabaseClient::serverTimestamp();
        changes["updatedAt"] = FirebaseDatabaseClient::serverTimestamp();
        co_await m_database.update(StorageLayout::folderIndexNode(oldPath), changes);
        co_return FolderMoveOutcome();
    }

    // The move refuses a folder that holds something else, so it never
    // merges into another one. The old tree goes only once every object has
    // arrived; otherwise it stays whole and the failure names what was not
    // copied. Once everything has arrived the index follows the folder.
    const QString takenText = nameExistsText(newPath);
    // takenText is handed to the move for the case where newPath is already in use.
    const QList<FileFailure> leftovers = co_await m_cloudTree.moveFolder(oldPath, newPath, takenText);
    QString markerFailure;
    try {
        // A marker failure does not undo the completed move; its reason is passed on to the
        // outcome.
        co_await writeMarker(newPath, colour, dateText);
    } catch (...) {
        logCaughtFailure(QStringLiteral("Failed to write the marker of %1").arg(newPath));
        markerFailure = failureReason(std::current_exception());
    }
    // Names that differ only where the key rule sees none ("a.b", "a_b")
    // share one index record: it is rewritten, never removed.
    const QString oldNode = StorageLayout::folderIndexNode(oldPath);
    const QString newNode = StorageLayout::folderIndexNode(newPath);
    json paths = json::object();
    // One multi-path root update writes the new record and, when the keys differ, clears the old
    // one in the same request.
    paths[newNode.toStdString()] = indexRecord(newPath, newName, parent, colour, dateText);
    if (oldNode != newNode)
        paths[oldNode.toStdString()] = nullptr;
    co_await m_database.updateRoot(paths);
    const FolderMoveOutcome outcome = FolderMoveOutcome::of(newPath, leftovers, markerFailure);
    if (!outcome.warning.isEmpty())
        qCDebug(lcDrive).noquote() << pathText::shown(outcome.warning);
    co_return outcome;
}

QCoro::Task<> SubFolderOperations::deleteFolder(StorageSite site, QString path)
{
    m_guard.checkTreeRoot(path);
    // The site goes along, so the deletion runs on the backend this call started with.
    FolderTreeDeletion deletion(m_cloudTree, m_database);
    co_await deletion.deleteTree(site, path, QStringLiteral("Deleted Folder"));
}
