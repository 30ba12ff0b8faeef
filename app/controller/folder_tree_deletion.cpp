/*
 * Deletes a folder tree on one storage side and logs it. On the cloud, every object under the
 * folder goes first, then the folder's index node in the database. On the device, the directory
 * under the site's device root is checked and removed on a worker thread.
 */
#include "controller/folder_tree_deletion.h"

#include "controller/cloud_tree.h"
#include "controller/device_tree.h"
#include "controller/drive_logging.h"
#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "platform/firebase/firebase_database_client.h"
#include "utils/blocking_job.h"
#include "utils/path_text.h"

FolderTreeDeletion::FolderTreeDeletion(CloudTree &cloudTree, FirebaseDatabaseClient &database)
    : m_cloudTree(cloudTree)
    , m_database(database)
{
}

QCoro::Task<> FolderTreeDeletion::deleteTree(StorageSite site, QString path, QString what)
{
    if (site.backend == StorageBackend::cloud) {
        co_await m_cloudTree._deleteFolderRecursiveCloud(path);
        // The index record goes only after the objects are gone, so a failure while deleting
        // objects throws before this line and leaves the record in place.
        co_await m_database.remove(StorageLayout::folderIndexNode(path));
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("%1 (Cloud): %2").arg(what, path));
        co_return;
    }
    const QString directory = StoragePathGuard::deviceLocation(site.requireDeviceRoot(), path);
    // The existence check and the removal run in one blocking job; false means nothing was there,
    // so nothing is logged.
    auto remove = [directory] {
        if (!DeviceTree::exists(directory))
            return false;
        DeviceTree::_deleteFolderRecursiveDevice(directory);
        return true;
    };
    const bool removed = co_await runBlocking(remove);
    if (removed)
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("%1 (Device): %2").arg(what, directory));
}
