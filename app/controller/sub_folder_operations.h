#pragma once

#include "controller/folder_move_outcome.h"
#include "controller/storage_site.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

class CloudTree;
class FirebaseDatabaseClient;
class FirebaseStorageClient;
class StoragePathGuard;

// The sub-folders of a record folder: creating one with its colour and
// date, recolouring or renaming it, and deleting it, each with its marker,
// its ".meta.json" on the device and its index record on the cloud. Names
// and paths go through the guard first. A rename never merges into another
// folder and never deletes the old folder before all of it has arrived.
// Failures are thrown; the caller logs them.
class SubFolderOperations {
public:
    SubFolderOperations(FirebaseStorageClient &storage, FirebaseDatabaseClient &database, CloudTree &cloudTree,
                        const StoragePathGuard &guard);

    // A folder of that name that exists takes the new colour and date.
    // `parent` is the record folder's path as the dialogs pass it.
    QCoro::Task<> createFolder(StorageSite site, QDateTime date, QString parent, QString colour, QString name);
    // The same name recolours the folder in place; a new one moves it (as
    // RecordFolderOperations::renamePatientFolder does) and then its index
    // record.
    QCoro::Task<FolderMoveOutcome> updateFolder(StorageSite site, QDateTime date, QString folderPath, QString colour,
                                                QString newName);
    QCoro::Task<> deleteFolder(StorageSite site, QString path);

    // Replaces ".meta.json" in `directory` by {folderColor, modifiedTime,
    // updatedAt}. Blocking.
    static void _writeMetaJson(const QDateTime &date, const QString &directory, const QString &colour);

private:
    QCoro::Task<> writeMarker(QString folderPath, QString colour, QString date);
    // Moves the tree when `oldPath` is not empty, then writes the folder's
    // ".keep" and ".meta.json".
    static QCoro::Task<FolderMoveOutcome> writeDevice(QString root, QString oldPath, QString folderPath, QDateTime date,
                                                      QString colour);

    FirebaseStorageClient &m_storage;
    FirebaseDatabaseClient &m_database;
    CloudTree &m_cloudTree;
    const StoragePathGuard &m_guard;
};
