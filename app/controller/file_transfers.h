#pragma once

#include "controller/storage_site.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class FirebaseStorageClient;
class StoragePathGuard;

// Uploads documents the user picks into a folder and downloads a stored
// file to where the user chooses, then opens it. Both stream: no file is
// held in memory whatever its size. The pickers, the opener and the snack
// bars are the app root's (FileDialogs, FileOpener, SnackBarSink).
class FileTransfers {
public:
    struct FailedUpload {
        QString file;    // the picked local file
        QString failure; // its failure's text
    };
    struct UploadOutcome {
        QStringList uploaded;       // the picked files now stored, in the picker's order
        QList<FailedUpload> failed; // the picked files that are not
        QString failure;            // why nothing was uploaded (picker or folder); empty otherwise
    };

    enum class DownloadStatus { saved, cancelled, failed };
    struct DownloadOutcome {
        DownloadStatus status = DownloadStatus::failed;
        QString savedPath; // when saved
        QString failure;   // when failed: the failure's text
    };

    // Downloads wait for the save dialog in a folder under `cacheDir`.
    FileTransfers(FirebaseStorageClient &storage, const StoragePathGuard &guard, QString cacheDir);

    // Asks for any number of files and stores each under its own name in
    // the folder, replacing a file of that name. A file that fails does not
    // stop the others.
    QCoro::Task<UploadOutcome> upload(StorageSite site, QString folderPath);
    // Fetches the file into a temporary file first, so a file that cannot be
    // read fails before the save dialog; then asks where to save it, puts it
    // there whole and opens it. Shows "File saved: <name>" or "Download
    // failed: <failure>" over `context` while that page lives.
    QCoro::Task<DownloadOutcome> download(StorageSite site, QPointer<QObject> context, QString fileName, QString path);

private:
    QCoro::Task<> uploadOne(StorageSite site, QString folderPath, QString localFile);
    QCoro::Task<QString> saveDownload(StorageSite site, QString fileName, QString path);
    static void _openFileOnDesktop(const QString &path);

    FirebaseStorageClient &m_storage;
    const StoragePathGuard &m_guard;
    QString m_cacheDir;
};
