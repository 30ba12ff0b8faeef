#include "controller/cloud_tree.h"

#include "controller/drive_logging.h"
#include "controller/scratch_folder.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"

#include <QFile>

#include <algorithm>

namespace {

QString lastSegment(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isInside(const QString &inner, const QString &outer)
{
    return inner.startsWith(outer + QLatin1Char('/'));
}

// A tree copied into itself would be copied without end, and a move would
// then delete the copy with the original.
void checkSeparate(const QString &source, const QString &target)
{
    if (source == target || isInside(target, source) || isInside(source, target))
        throw AppException(QStringLiteral("Cannot copy %1 into %2").arg(source, target));
}

QString notCopiedText(const QStringList &paths)
{
    return QStringLiteral("Could not copy %1 file(s): %2").arg(paths.size()).arg(listedPaths(paths));
}

QString notDeletedText(const QStringList &paths)
{
    return QStringLiteral("Could not delete %1 file(s): %2").arg(paths.size()).arg(listedPaths(paths));
}

// The store may report the keys in another order.
QList<StorageCustomMetadata::Entry> sortedEntries(const StorageCustomMetadata &metadata)
{
    QList<StorageCustomMetadata::Entry> entries = metadata.entries();
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool isIntactCopy(const StorageObjectMetadata &original, const StorageObjectMetadata &copy)
{
    const bool sameChecksum = original.md5Hash.isEmpty() || copy.md5Hash.isEmpty() || original.md5Hash == copy.md5Hash;
    // An object stored without a type gets the store's default one.
    const bool sameType = original.contentType.isEmpty() || copy.contentType == original.contentType;
    return copy.size == original.size && sameChecksum && sameType
        && sortedEntries(copy.customMetadata) == sortedEntries(original.customMetadata);
}

void checkCopy(const QString &source, const StorageObjectMetadata &original, const StorageObjectMetadata &copy)
{
    if (!isIntactCopy(original, copy))
        throw AppException(QStringLiteral("The copy of %1 does not match the original").arg(source));
}

} // namespace

CloudTree::CloudTree(FirebaseStorageClient &storage, QString cacheDir)
    : m_storage(storage)
    , m_cacheDir(std::move(cacheDir))
{
}

QCoro::Task<bool> CloudTree::folderExists(QString path)
{
    const StorageListing listing = co_await m_storage.list(path);
    co_return !listing.items.isEmpty() || !listing.prefixes.isEmpty();
}

QCoro::Task<bool> CloudTree::objectExists(QString path)
{
    const std::optional<StorageObjectMetadata> metadata = co_await metadataIfStored(path);
    co_return metadata.has_value();
}

QCoro::Task<std::optional<StorageObjectMetadata>> CloudTree::metadataIfStored(QString path)
{
    std::optional<StorageObjectMetadata> metadata;
    try {
        metadata = co_await m_storage.getMetadata(path);
    } catch (const HttpError &failure) {
        if (failure.status() != 404)
            throw;
    }
    co_return metadata;
}

QCoro::Task<QStringList> CloudTree::objectsUnder(QString path)
{
    QStringList objects;
    QStringList folders{path};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeLast();
        const StorageListing listing = co_await m_storage.list(folder);
        objects += listing.items;
        folders += listing.prefixes;
    }
    co_return objects;
}

QCoro::Task<CloudTree::CopyOutcome> CloudTree::copyTree(QString source, QString target)
{
    checkSeparate(source, target);
    const ScratchFolder scratch(m_cacheDir);
    const QString scratchFile = scratch.filePath(QStringLiteral("object"));

    CopyOutcome outcome;
    QStringList folders{source};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeLast();
        StorageListing listing;
        try {
            listing = co_await m_storage.list(folder);
        } catch (const std::exception &failure) {
            outcome.stopped = QStringLiteral("Cannot list %1: %2").arg(folder, QString::fromUtf8(failure.what()));
            co_return outcome;
        }
        for (const QString &object : std::as_const(listing.items)) {
            const QString copyPath = target + object.mid(source.size());
            co_await copyTreeObject(object, copyPath, scratchFile, outcome);
        }
        folders += listing.prefixes;
    }
    co_return outcome;
}

QCoro::Task<> CloudTree::copyChecked(QString source, QString target, QString scratchFile, bool &written)
{
    const StorageObjectMetadata original = co_await m_storage.getMetadata(source);
    written = true;
    StorageObjectMetadata copy;
    try {
        if (original.size <= smallObjectBytes)
            copy = co_await copyInMemory(source, target, original);
        else
            copy = co_await copyThroughFile(source, target, original, scratchFile);
    } catch (...) {
        QFile::remove(scratchFile);
        throw;
    }
    QFile::remove(scratchFile);
    checkCopy(source, original, copy);
}

QCoro::Task<> CloudTree::copyTreeObject(QString source, QString target, QString scratchFile, CopyOutcome &outcome)
{
    bool written = false;
    try {
        co_await copyChecked(source, target, scratchFile, written);
        outcome.copied.append(source);
        outcome.arrived.append(target);
    } catch (const std::exception &failure) {
        qCDebug(lcDrive).noquote() << QStringLiteral("Failed to copy %1: %2")
                                          .arg(lastSegment(source), QString::fromUtf8(failure.what()));
        outcome.notCopied.append(source);
    }
    if (written)
        outcome.written.append(target);
}

QCoro::Task<> CloudTree::copyObject(QString source, QString target)
{
    const ScratchFolder scratch(m_cacheDir);
    bool written = false;
    std::exception_ptr failure;
    try {
        co_await copyChecked(source, target, scratch.filePath(QStringLiteral("object")), written);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // A bad copy must not pass for the file.
    if (written) {
        const QStringList copies(target);
        const QStringList stuck = co_await deleteObjects(copies);
        if (!stuck.isEmpty())
            qCDebug(lcDrive).noquote() << QStringLiteral("A bad copy stays at %1").arg(target);
    }
    std::rethrow_exception(failure);
}

QCoro::Task<StorageObjectMetadata> CloudTree::copyInMemory(QString source, QString target, StorageObjectMetadata original)
{
    const QByteArray bytes = co_await m_storage.downloadBytes(source, smallObjectBytes, original.size);
    co_return co_await m_storage.uploadBytes(target, bytes, original.contentType, original.customMetadata);
}

QCoro::Task<StorageObjectMetadata> CloudTree::copyThroughFile(QString source, QString target,
                                                              StorageObjectMetadata original, QString scratchFile)
{
    const FirebaseStorageClient::Progress noProgress;
    co_await m_storage.downloadToFile(source, scratchFile, noProgress, nullptr, original.size);
    co_return co_await m_storage.uploadFile(target, scratchFile, original.contentType, original.customMetadata);
}

QCoro::Task<> CloudTree::deleteObjectIfStored(QString path)
{
    try {
        co_await m_storage.deleteObject(path);
    } catch (const HttpError &failure) {
        // Already gone is what a delete asks for.
        if (failure.status() != 404)
            throw;
    }
}

QCoro::Task<QStringList> CloudTree::deleteObjects(QStringList paths)
{
    QStringList remaining;
    for (const QString &path : std::as_const(paths)) {
        try {
            co_await deleteObjectIfStored(path);
        } catch (const HttpError &failure) {
            qCDebug(lcDrive).noquote() << QStringLiteral("Failed to delete %1: %2").arg(path, failure.text());
            remaining.append(path);
        } catch (const std::exception &failure) {
            qCDebug(lcDrive).noquote() << QStringLiteral("Failed to delete %1: %2")
                                              .arg(path, QString::fromUtf8(failure.what()));
            remaining.append(path);
        }
    }
    co_return remaining;
}

QCoro::Task<> CloudTree::_copyFolderRecursiveCloud(QString source, QString target)
{
    const CopyOutcome outcome = co_await copyTree(source, target);
    if (!outcome.stopped.isEmpty())
        throw AppException(outcome.stopped);
    if (!outcome.notCopied.isEmpty())
        throw AppException(notCopiedText(outcome.notCopied));
}

QCoro::Task<> CloudTree::_deleteFolderRecursiveCloud(QString path)
{
    const QStringList objects = co_await objectsUnder(path);
    const QStringList remaining = co_await deleteObjects(objects);
    if (!remaining.isEmpty())
        throw AppException(notDeletedText(remaining));
}

QCoro::Task<QStringList> CloudTree::objectsCopiedBefore(QString source, QString target)
{
    const QStringList objects = co_await objectsUnder(source);
    if (objects.isEmpty())
        throw AppException(folderExistsText(target));
    for (const QString &object : objects) {
        const StorageObjectMetadata original = co_await m_storage.getMetadata(object);
        const std::optional<StorageObjectMetadata> copy = co_await metadataIfStored(target + object.mid(source.size()));
        if (!copy || !isIntactCopy(original, *copy))
            throw AppException(folderExistsText(target));
    }
    co_return objects;
}

QCoro::Task<QStringList> CloudTree::moveFolder(QString source, QString target)
{
    checkSeparate(source, target);
    QStringList arrived;
    // Copying onto objects that are there would replace them.
    const bool occupied = co_await folderExists(target);
    if (occupied) {
        arrived = co_await objectsCopiedBefore(source, target);
    } else {
        const CopyOutcome outcome = co_await copyTree(source, target);
        if (!outcome.stopped.isEmpty() || !outcome.notCopied.isEmpty()) {
            // The old tree stays whole; the partial copy goes so a retry starts clean.
            const QStringList leftovers = co_await deleteObjects(outcome.written);
            if (!leftovers.isEmpty())
                qCDebug(lcDrive).noquote() << QStringLiteral("Copies left at %1: %2").arg(target, listedPaths(leftovers));
            const QString cause = outcome.stopped.isEmpty() ? notCopiedText(outcome.notCopied) : outcome.stopped;
            throw AppException(QStringLiteral("Rename incomplete, the folder stays at %1: %2").arg(source, cause));
        }
        arrived = outcome.copied;
    }
    const QStringList remaining = co_await deleteObjects(arrived);
    if (!remaining.isEmpty())
        qCDebug(lcDrive).noquote() << QStringLiteral("Moved %1 to %2, but %3 old file(s) stay: %4")
                                          .arg(source, target)
                                          .arg(remaining.size())
                                          .arg(listedPaths(remaining));
    co_return remaining;
}
