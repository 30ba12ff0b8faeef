#pragma once

#include "controller/storage_site.h"

#include <QCoroTask>
#include <QString>

class CloudTree;
class FirebaseDatabaseClient;
class FirebaseStorageClient;
class StoragePathGuard;

// Renames and deletes one stored file. A rename keeps the file's bytes,
// content type and custom metadata, never replaces another file and, on the
// cloud, removes the old object only after the new one is complete. Failures
// are thrown; the caller logs them.
class FileOperations {
public:
    FileOperations(FirebaseStorageClient &storage, FirebaseDatabaseClient &database, CloudTree &cloudTree,
                   const StoragePathGuard &guard);

    // The folder of a file's storage path: everything before its last "/",
    // "" when it has none.
    static QString folderOf(const QString &path);

    // Renames the file within its folder; false when `newName` is its name
    // already (nothing is done). A name another file of the folder has is
    // refused.
    QCoro::Task<bool> updateFileName(StorageSite site, QString oldPath, QString newName);
    // A file that is not there on the device is no failure.
    QCoro::Task<> deleteFileByPath(StorageSite site, QString path);

private:
    QCoro::Task<> renameCloud(QString oldPath, QString newPath);
    // `taken` is the refusal when the new name belongs to another file.
    static void renameDevice(const QString &oldLocal, const QString &newLocal, const QString &taken);

    FirebaseStorageClient &m_storage;
    FirebaseDatabaseClient &m_database;
    CloudTree &m_cloudTree;
    const StoragePathGuard &m_guard;
};
