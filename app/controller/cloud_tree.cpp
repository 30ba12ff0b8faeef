/*
 * Copies, moves and deletes trees of objects in the cloud store through the storage client. A tree
 * is walked whole first. Per-object work then runs through forEachInParallel, up to the client's
 * requestsInFlight at a time. Each task writes only its own slot of a vector sized to the object
 * list, and the slots are read back in walk order. Copies are checked against the original's
 * metadata. Copies larger than smallObjectBytes pass through files in a ScratchFolder made under
 * the cache folder.
 */
#include "controller/cloud_tree.h"

#include "controller/drive_logging.h"
#include "controller/parallel_requests.h"
#include "controller/scratch_folder.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"
#include "utils/count_text.h"
#include "utils/path_text.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

bool isInside(const QString &inner, const QString &outer)
{
    // The added slash keeps a sibling with a shared prefix out: "a/bc" is not inside "a/b", while
    // "a/b/c" is.
    return inner.startsWith(outer + QLatin1Char('/'));
}

// A tree copied into itself would be copied without end, and a move would
// then delete the copy with the original.
void checkSeparate(const QString &source, const QString &target)
{
    if (source == target || isInside(target, source) || isInside(source, target))
        throw AppException(QStringLiteral("Cannot copy \"%1\" into \"%2\"")
                               .arg(pathText::shown(pathText::lastSegment(source)),
                                    pathText::shown(pathText::lastSegment(target))));
}

QString notCopiedText(const QList<FileFailure> &files)
{
    return QStringLiteral("Could not copy %1: %2")
        .arg(countText(files.size(), QStringLiteral("file"), QStringLiteral("files")), fileFailureText(files));
}

QString notDeletedText(const QList<FileFailure> &files)
{
    return QStringLiteral("Could not delete %1: %2")
        .arg(countText(files.size(), QStringLiteral("file"), QStringLiteral("files")), fileFailureText(files));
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
    // A checksum missing on either side is not held against the copy; only two present, differing
    // hashes fail it.
    const bool sameChecksum = original.md5Hash.isEmpty() || copy.md5Hash.isEmpty() || original.md5Hash == copy.md5Hash;
    // An object stored without a type gets the store's default one.
    const bool sameType = original.contentType.isEmpty() || copy.contentType == original.contentType;
    // Custom metadata is compared as sorted entry lists, so the same keys in another order still
    // match; the size must always be equal.
    return copy.size == original.size && sameChecksum && sameType
        && sortedEntries(copy.customMetadata) == sortedEntries(original.customMetadata);
}

void checkCopy(const QString &source, const StorageObjectMetadata &original, const StorageObjectMetadata &copy)
{
    // Thrown after the copy exists, so callers that track `written` know a bad object may be left
    // at the target.
    if (!isIntactCopy(original, copy))
        throw ExplainedFailure(QStringLiteral("The copy of \"%1\" does not match the original")
                                   .arg(pathText::shown(pathText::lastSegment(source))),
                               QStringLiteral("the copy did not match the original"));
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
    // A folder is only a prefix, so it exists only while the listing shows an object or a
    // sub-folder under it.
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
        // Only 404 means not stored; any other error propagates, so a failed request is never
        // taken for absence.
        if (failure.status() != 404)
            throw;
    }
    co_return metadata;
}

QCoro::Task<CloudTree::Walk> CloudTree::walk(QString path)
{
    Walk walked;
    // Used as a stack: takeLast pops the last listed sub-folder, so the walk goes depth first.
    // Listing "a" with prefixes "a/x" and "a/y" lists "a/y" next, then "a/x".
    QStringList folders{path};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeLast();
        try {
            const StorageListing listing = co_await m_storage.list(folder);
            walked.objects += listing.items;
            folders += listing.prefixes;
        } catch (...) {
            walked.unlisted = folder;
            walked.failure = std::current_exception();
            co_return walked;
        }
    }
    co_return walked;
}

QCoro::Task<QStringList> CloudTree::objectsUnder(QString path)
{
    const Walk walked = co_await walk(path);
    // A partial walk becomes the listing failure itself, so no caller works on an incomplete
    // object list.
    if (walked.failure)
        std::rethrow_exception(walked.failure);
    co_return walked.objects;
}

QCoro::Task<CloudTree::CopyOutcome> CloudTree::copyTree(QString source, QString target)
{
    checkSeparate(source, target);
    CopyOutcome outcome;
    // The whole tree is listed first, so the copies of all its folders go
    // out side by side, and a tree that cannot be seen whole is not copied.
    const Walk walked = co_await walk(source);
    if (walked.failure) {
        const QString reason = QStringLiteral("the folder could not be read (%1)").arg(failureReason(walked.failure));
        // The unlisted folder is reported as an item of the source with the listing error as its
        // reason; nothing has been written yet.
        outcome.unlisted = itemOf(source, walked.unlisted, reason);
        co_return outcome;
    }

    const ScratchFolder scratch(m_cacheDir);
    const QStringList &objects = walked.objects;
    // One slot per object, sized before the parallel run starts, so tasks never share a slot and
    // the outcomes keep walk order.
    std::vector<ObjectCopy> copies(size_t(objects.size()));
    const std::function<QCoro::Task<>(qsizetype)> copyOne = [&](qsizetype index) {
        const QString &object = objects[index];
        // The target path keeps what follows the source prefix: source "a", object "a/b/f" and
        // target "c" give "c/b/f". Scratch names carry the index, so parallel copies never share a
        // file.
        return copyTreeObject(object, target + object.mid(source.size()),
                              scratch.filePath(QStringLiteral("object-%1").arg(index)), copies[size_t(index)]);
    };
    co_await forEachInParallel(objects.size(), m_storage.requestsInFlight(), copyOne);

    for (qsizetype index = 0; index < objects.size(); ++index) {
        const QString &object = objects[index];
        const QString copyPath = target + object.mid(source.size());
        const ObjectCopy &copy = copies[size_t(index)];
        if (copy.intact) {
            outcome.copied.append(object);
            outcome.arrived.append(copyPath);
        } else {
            outcome.notCopied.append(itemOf(source, object, copy.failure));
        }
        // Recorded apart from `intact`: a copy that failed its check after the upload still left
        // an object that a move must remove.
        if (copy.written)
            outcome.written.append(copyPath);
    }
    co_return outcome;
}

QCoro::Task<> CloudTree::copyChecked(QString source, QString target, QString scratchFile, bool &written)
{
    // Read first, so the copy can be compared with it and the route chosen by its size.
    const StorageObjectMetadata original = co_await m_storage.getMetadata(source);
    // Set before any upload starts. From here a failure may have left a target object, so callers
    // must treat the target as possibly created.
    written = true;
    StorageObjectMetadata copy;
    try {
        // At exactly smallObjectBytes (1 MiB) the copy still goes through memory; one byte more
        // streams through the scratch file.
        if (original.size <= smallObjectBytes)
            copy = co_await copyInMemory(source, target, original);
        else
            copy = co_await copyThroughFile(source, target, original, scratchFile);
    } catch (...) {
        // The scratch file is removed on failure as well, then the same exception is rethrown.
        QFile::remove(scratchFile);
        throw;
    }
    QFile::remove(scratchFile);
    checkCopy(source, original, copy);
}

QCoro::Task<> CloudTree::copyTreeObject(QString source, QString target, QString scratchFile, ObjectCopy &copy)
{
    try {
        co_await copyChecked(source, target, scratchFile, copy.written);
        // Reached only when copyChecked returns, which means the copy passed the check.
        copy.intact = true;
    } catch (...) {
        logCaughtFailure(QStringLiteral("Failed to copy %1").arg(pathText::lastSegment(source)));
        // The failure is kept as text, so the tree copy goes on past this object.
        copy.failure = failureReason(std::current_exception());
    }
}

QCoro::Task<> CloudTree::copyObject(QString source, QString target)
{
    const ScratchFolder scratch(m_cacheDir);
    bool written = false;
    std::exception_ptr failure;
    try {
        // The exception is held rather than propagated, because the cleanup below must co_await
        // and a catch block cannot.
        co_await copyChecked(source, target, scratch.filePath(QStringLiteral("object")), written);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // A bad copy must not pass for the file.
    if (written) {
        const QStringList copies(target);
        const QList<FileFailure> stuck = co_await deleteObjects(target, copies);
        // A bad copy that cannot be deleted is only logged; the original failure is still what is
        // thrown.
        if (!stuck.isEmpty())
            qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("A bad copy stays at %1").arg(target));
    }
    std::rethrow_exception(failure);
}

QCoro::Task<StorageObjectMetadata> CloudTree::copyInMemory(QString source, QString target, StorageObjectMetadata original)
{
    const QByteArray bytes = co_await m_storage.downloadBytes(source, smallObjectBytes, original.size);
    // The metadata the store returns for the new object is what copyChecked compares with the
    // original.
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

QCoro::Task<> CloudTree::deleteLogged(QString path, QString &failure)
{
    try {
        co_await deleteObjectIfStored(path);
    } catch (...) {
        logCaughtFailure(QStringLiteral("Failed to delete %1").arg(path));
        failure = failureReason(std::current_exception());
    }
}

QCoro::Task<QList<FileFailure>> CloudTree::deleteObjects(QString folder, QStringList paths)
{
    // An empty text in a slot means the object was deleted; each parallel task fills only its own
    // index.
    std::vector<QString> failures(size_t(paths.size()));
    const std::function<QCoro::Task<>(qsizetype)> deleteOne = [&](qsizetype index) {
        return deleteLogged(paths[index], failures[size_t(index)]);
    };
    co_await forEachInParallel(paths.size(), m_storage.requestsInFlight(), deleteOne);
    QList<FileFailure> remaining;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        if (!failures[size_t(index)].isEmpty())
            remaining.append(itemOf(folder, paths[index], failures[size_t(index)]));
    }
    co_return remaining;
}

QCoro::Task<> CloudTree::_copyFolderRecursiveCloud(QString source, QString target)
{
    const CopyOutcome outcome = co_await copyTree(source, target);
    // When a listing failure ended the walk, nothing was copied, so it is reported on its own.
    if (outcome.unlisted)
        throw AppException(fileFailureText({*outcome.unlisted}));
    if (!outcome.notCopied.isEmpty())
        throw AppException(notCopiedText(outcome.notCopied));
}

QCoro::Task<> CloudTree::_deleteFolderRecursiveCloud(QString path)
{
    // objectsUnder throws when any folder cannot be listed, so nothing is deleted from a tree that
    // was not seen whole.
    const QStringList objects = co_await objectsUnder(path);
    const QList<FileFailure> remaining = co_await deleteObjects(path, objects);
    if (!remaining.isEmpty())
        throw AppException(notDeletedText(remaining));
}

QCoro::Task<> CloudTree::checkCopiedBefore(QString object, QString copyPath, QString takenText,
                                            std::exception_ptr &refusal)
{
    try {
        const StorageObjectMetadata original = co_await m_storage.getMetadata(object);
        const std::optional<StorageObjectMetadata> copy = co_await metadataIfStored(copyPath);
        // A missing copy and a mismatched one both count as the target being taken by something
        // else.
        if (!copy || !isIntactCopy(original, *copy))
            throw AppException(takenText);
    } catch (...) {
        // Any failure, a metadata read error included, becomes this object's refusal instead of
        // ending the parallel run.
        refusal = std::current_exception();
    }
}

QCoro::Task<QStringList> CloudTree::objectsCopiedBefore(QString source, QString target, QString takenText)
{
    const QStringList objects = co_await objectsUnder(source);
    // An occupied target with an empty source cannot be the leftover of an earlier move, so it is
    // refused.
    if (objects.isEmpty())
        throw AppException(takenText);
    std::vector<std::exception_ptr> refusals(size_t(objects.size()));
    const std::function<QCoro::Task<>(qsizetype)> checkOne = [&](qsizetype index) {
        const QString &object = objects[index];
        return checkCopiedBefore(object, target + object.mid(source.size()), takenText, refusals[size_t(index)]);
    };
    co_await forEachInParallel(objects.size(), m_storage.requestsInFlight(), checkOne);
    // The first object that has no intact copy decides, as a walk in order would.
    for (const std::exception_ptr &refusal : refusals) {
        if (refusal)
            std::rethrow_exception(refusal);
    }
    co_return objects;
}

QCoro::Task<QList<FileFailure>> CloudTree::moveFolder(QString source, QString target, QString takenText)
{
    checkSeparate(source, target);
    QStringList arrived;
    // Copying onto objects that are there would replace them.
    const bool occupied = co_await folderExists(target);
    if (occupied) {
        // An occupied target is accepted only when every source object has an intact copy there;
        // those objects then count as arrived.
        arrived = co_await objectsCopiedBefore(source, target, takenText);
    } else {
        const CopyOutcome outcome = co_await copyTree(source, target);
        if (outcome.unlisted || !outcome.notCopied.isEmpty()) {
            // The old tree stays whole; the partial copy goes so a retry starts clean.
            const QList<FileFailure> leftovers = co_await deleteObjects(target, outcome.written);
            if (!leftovers.isEmpty())
                qCDebug(lcDrive).noquote() << QStringLiteral("Copies left at %1: %2")
                                                  .arg(pathText::shown(target), fileFailureText(leftovers));
            // A listing failure is named alone; otherwise every object that was not copied is
            // named.
            throw AppException(renameIncompleteText(outcome.unlisted ? QList<FileFailure>{*outcome.unlisted}
                                                                     : outcome.notCopied));
        }
        arrived = outcome.copied;
    }
    // Only objects with intact copies are deleted from the source. Objects that stay are returned
    // rather than thrown, because the whole tree already exists at the target.
    const QList<FileFailure> remaining = co_await deleteObjects(source, arrived);
    if (!remaining.isEmpty())
        qCDebug(lcDrive).noquote() << QStringLiteral("Moved %1 to %2, but %3 stay: %4")
                                          .arg(pathText::shown(source), pathText::shown(target),
                                               countText(remaining.size(), QStringLiteral("old file"),
                                                         QStringLiteral("old files")),
                                               fileFailureText(remaining));
    co_return remaining;
}
