#pragma once

#include "platform/firebase/storage_object_metadata.h"
#include "utils/failure_text.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class FirebaseStorageClient;

// The tree routines of the cloud backend. The objects of a tree are copied,
// checked and deleted several at a time (the storage client's
// requestsInFlight), their outcomes reported in the order of the walk; a
// copy of anything larger than a small object streams through a temporary
// file under the application's cache folder, so memory stays flat whatever
// the objects' sizes.
class CloudTree {
public:
    // Objects up to this size are copied through memory in one request each.
    static constexpr qint64 smallObjectBytes = 1024 * 1024;

    CloudTree(FirebaseStorageClient &storage, QString cacheDir);

    // Copies one object to `target` with its content type and custom
    // metadata and checks the copy against the original (size, checksum,
    // type and metadata). A copy that does not match is removed again and
    // AppException thrown; the original is never touched.
    QCoro::Task<> copyObject(QString source, QString target);

    // Copies every object under `source` to the same relative path under
    // `target`, with its content type and custom metadata, and checks each
    // copy against the original (size, checksum, type and metadata). Goes on
    // past an object that fails, then throws AppException naming those not
    // copied below the source's folder, with why; a folder that cannot be
    // listed ends the copy. Refuses a target equal to, inside or around the
    // source.
    QCoro::Task<> _copyFolderRecursiveCloud(QString source, QString target);
    // Deletes every object under `path`; goes on past an object that cannot
    // be deleted, then throws AppException naming those that remain below
    // the folder, with why.
    QCoro::Task<> _deleteFolderRecursiveCloud(QString path);
    // Copies the tree to a target folder that holds nothing yet and deletes
    // exactly the objects that arrived, only when all of them did; otherwise
    // removes the copies it wrote, keeps the old tree and throws AppException
    // naming what was not copied (renameIncompleteText). A target that
    // holds an intact copy of every object still at the source is an earlier
    // move that could not remove them all: the move then only deletes them.
    // Any other target that holds something is refused with `takenText`.
    // Returns the old objects that arrived but could not be deleted, each an
    // item of the source (itemOf) with why.
    QCoro::Task<QList<FileFailure>> moveFolder(QString source, QString target, QString takenText);
    // The folder holds at least one object or sub-folder.
    QCoro::Task<bool> folderExists(QString path);
    // The object is stored; the store's 404 says it is not, any other
    // failure is thrown.
    QCoro::Task<bool> objectExists(QString path);
    // The object's metadata; nothing when the store says it is not there.
    QCoro::Task<std::optional<StorageObjectMetadata>> metadataIfStored(QString path);
    // Deletes one object; one that is gone already counts as deleted.
    QCoro::Task<> deleteObjectIfStored(QString path);

private:
    struct CopyOutcome {
        QStringList copied;                  // source paths whose copies arrived intact
        QStringList arrived;                 // their target paths
        QStringList written;                 // target paths an upload may have created
        QList<FileFailure> notCopied;        // items of the source
        std::optional<FileFailure> unlisted; // the folder whose listing ended the walk
    };

    struct ObjectCopy {
        bool intact = false;  // arrived and checked
        bool written = false; // an upload may have created the target
        QString failure;      // why not, when not intact
    };
    // The objects of a tree, in the order of a walk that takes the last
    // listed folder first; a walk that met a folder it cannot list ends there.
    struct Walk {
        QStringList objects;
        QString unlisted;
        std::exception_ptr failure;
    };

    QCoro::Task<Walk> walk(QString path);
    QCoro::Task<CopyOutcome> copyTree(QString source, QString target);

    // One object of a tree copy: its outcome goes into `copy`.
    QCoro::Task<> copyTreeObject(QString source, QString target, QString scratchFile, ObjectCopy &copy);
    // Throws when the copy does not match; `written` tells whether an
    // upload may have created the target.
    QCoro::Task<> copyChecked(QString source, QString target, QString scratchFile, bool &written);
    // Each reads the whole original (or throws) before it writes the copy,
    // and gives what the store says of the copy.
    QCoro::Task<StorageObjectMetadata> copyInMemory(QString source, QString target, StorageObjectMetadata original);
    QCoro::Task<StorageObjectMetadata> copyThroughFile(QString source, QString target, StorageObjectMetadata original,
                                                       QString scratchFile);
    // The objects of `paths` that could not be deleted, as items of
    // `folder` with why.
    QCoro::Task<QList<FileFailure>> deleteObjects(QString folder, QStringList paths);
    // Deletes one object of deleteObjects; `failure` tells why it stays.
    QCoro::Task<> deleteLogged(QString path, QString &failure);
    QCoro::Task<QStringList> objectsUnder(QString path);
    // The source objects, when each has an intact copy under `target`;
    // throws AppException(takenText) otherwise.
    QCoro::Task<QStringList> objectsCopiedBefore(QString source, QString target, QString takenText);
    // One object of objectsCopiedBefore: `refusal` is what it throws.
    QCoro::Task<> checkCopiedBefore(QString object, QString copyPath, QString takenText, std::exception_ptr &refusal);

    FirebaseStorageClient &m_storage;
    QString m_cacheDir;
};
