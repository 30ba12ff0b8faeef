/*
 * Lists one level of a stored folder on either backend, after the path guard has checked the path.
 * On the cloud it reads the storage listing, taking prefixes as folders and items as files. For
 * files it then fetches each item's metadata in parallel, bounded by the client's in-flight
 * request count. On the device it runs on a worker, creating the directory when it is missing and
 * reading it without following links. Every entry's path is the parent path joined to its name.
 */
#include "controller/folder_listings.h"

#include "controller/device_tree.h"
#include "controller/parallel_requests.h"
#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "platform/firebase/firebase_storage_client.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/path_text.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <functional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isMarker(const QString &name)
{
    return name == QLatin1String(StorageLayout::markerName);
}

// The entries of one directory level, as a link (never what it points to)
// sees them: directories, or regular files.
QStringList entryNames(const QString &directory, fs::file_type kind)
{
    QStringList names;
    std::error_code error;
    fs::directory_iterator entries(fs::path(QFile::encodeName(directory).toStdString()), error);
    // Any error, whether from opening, advancing or reading an entry's status, stops the loop. It
    // is then thrown with the directory and the system message, so no partial list is returned.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::file_status status = entries->symlink_status(error);
        if (error)
            break;
        if (status.type() == kind)
            names.append(QFile::decodeName(QByteArray::fromStdString(entries->path().filename().native())));
    }
    if (error)
        throw AppException(QStringLiteral("Cannot read %1: %2").arg(directory, QString::fromStdString(error.message())));
    return names;
}

} // namespace

FolderListings::FolderListings(FirebaseStorageClient &storage, const StoragePathGuard &guard)
    : m_storage(storage)
    , m_guard(guard)
{
}

QString FolderListings::deviceDirectory(const StorageSite &site, const QString &path) const
{
    return StoragePathGuard::deviceLocation(site.requireDeviceRoot(), path);
}

QCoro::Task<QList<StorageFolder>> FolderListings::folders(StorageSite site, QString recordFolder)
{
    // The folder as the record stores it.
    const QString path = recordFolder;
    m_guard.checkPath(path);
    QList<StorageFolder> folders;
    if (site.backend == StorageBackend::cloud) {
        const StorageListing listing = co_await m_storage.list(path);
        // Each prefix's last segment is the folder's name, and the prefix itself is its path.
        for (const QString &prefix : listing.prefixes)
            folders.append(StorageFolder{pathText::lastSegment(prefix), prefix});
        co_return folders;
    }

    const QString directory = deviceDirectory(site, path);
    auto list = [directory] {
        // Creating the directory first makes a folder that was not made yet list as empty instead
        // of failing.
        DeviceTree::_ensureDir(directory);
        return entryNames(directory, fs::file_type::directory);
    };
    const QStringList names = co_await runBlocking(list);
    for (const QString &name : names)
        folders.append(StorageFolder{name, path + QLatin1Char('/') + name});
    co_return folders;
}

QCoro::Task<> FolderListings::describe(StorageItem &item)
{
    try {
        // Catching std::exception keeps one item's failed metadata request from failing the whole
        // listing.
        const StorageObjectMetadata metadata = co_await m_storage.getMetadata(item.path);
        item.updated = metadata.updated.toLocalTime();
        item.size = metadata.size;
    } catch (const std::exception &) {
        // Listed without its time and size.
    }
}

QCoro::Task<QList<StorageItem>> FolderListings::files(StorageSite site, QString path)
{
    m_guard.checkPath(path);
    QList<StorageItem> files;
    if (site.backend == StorageBackend::cloud) {
        const StorageListing listing = co_await m_storage.list(path);
        for (const QString &object : listing.items) {
            const QString name = pathText::lastSegment(object);
            // Marker objects exist to keep folders present; they are not shown as the user's
            // files.
            if (!isMarker(name))
                files.append(StorageItem{name, object});
        }
        // The times and sizes are asked for side by side; each fills its own item.
        const std::function<QCoro::Task<>(qsizetype)> describeOne = [&](qsizetype index) {
            return describe(files[index]);
        };
        co_await forEachInParallel(files.size(), m_storage.requestsInFlight(), describeOne);
        co_return files;
    }

    const QString directory = deviceDirectory(site, path);
    auto list = [directory, path] {
        DeviceTree::_ensureDir(directory);
        QList<StorageItem> items;
        for (const QString &name : entryNames(directory, fs::file_type::regular)) {
            if (isMarker(name))
                continue;
            StorageItem item{name, path + QLatin1Char('/') + name};
            const QFileInfo status(StorageLayout::joinLocal({directory, name}));
            // The file may vanish between the listing and this check; it is then listed without
            // time and size instead of being dropped.
            if (status.exists()) {
                item.updated = status.lastModified();
                item.size = status.size();
            }
            items.append(item);
        }
        return items;
    };
    co_return co_await runBlocking(list);
}
