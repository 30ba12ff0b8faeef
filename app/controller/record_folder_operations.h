#pragma once

#include "controller/folder_move_outcome.h"
#include "controller/storage_site.h"

#include <QCoroTask>
#include <QString>

class CloudTree;
class FirebaseDatabaseClient;
class FirebaseStorageClient;
class StoragePathGuard;

// The record folders: the doctor's root marker, creating a record's folder,
// writing the record's data into it, moving it when the record is renamed
// and deleting it. Every path goes through the guard first; a record folder
// path is read as "<doctor id>/<record name>" and names the folder that
// creating the record made. Failures are thrown; the caller logs them.
class RecordFolderOperations {
public:
    RecordFolderOperations(FirebaseStorageClient &storage, FirebaseDatabaseClient &database, CloudTree &cloudTree,
                           const StoragePathGuard &guard);

    // Always on the cloud: "<doctorId>/.keep", 0 bytes, no metadata.
    QCoro::Task<> createDoctorFolderInFirebase(QString doctorId);
    // Another record's folder is refused, so two records never share one;
    // a folder holding only a marker without record data (what a save that
    // failed after this step leaves) is taken over, so the save can be
    // retried.
    QCoro::Task<> createPatients(StorageSite site, QString doctorId, QString name);
    QCoro::Task<> updatePatients(StorageSite site, QString disease, QString folderPath, QString patientName);
    // Refuses a new folder that holds something, unless it is the old one
    // under another spelling or what an earlier move of this folder left
    // there; the same path is nothing to do. The old folder is removed only
    // when every document arrived in the new one. A move that carried every
    // document completes even when it could not remove all old files or
    // write the new marker: the outcome names what stayed undone.
    QCoro::Task<FolderMoveOutcome> renamePatientFolder(StorageSite site, bool move, QString newPath, QString oldPath);
    QCoro::Task<> deletePatients(StorageSite site, QString folderPath);

private:
    QCoro::Task<> writeRecordMarker(QString folderPath);
    QCoro::Task<> requireUnclaimedCloudFolder(QString folderPath);
    QCoro::Task<FolderMoveOutcome> renameCloud(bool move, QString newPath, QString oldPath);
    QCoro::Task<FolderMoveOutcome> renameDevice(QString root, bool move, QString newPath, QString oldPath);

    FirebaseStorageClient &m_storage;
    FirebaseDatabaseClient &m_database;
    CloudTree &m_cloudTree;
    const StoragePathGuard &m_guard;
};
