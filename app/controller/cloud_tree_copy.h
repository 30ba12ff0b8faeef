#pragma once

#include "controller/differing_files.h"
#include "controller/storage_site.h"

#include <QCoroTask>
#include <QString>
#include <QList>
#include <QStringList>

class FirebaseStorageClient;

// Copies all of the doctor's documents into a local folder of the user's
// choice: from the cloud every record folder with its sub-folders and files
// (target/<record>/...), from the device the whole device root
// (target/<doctor id>/<record>/...). Files of the same name in the target
// are replaced, other files there are left alone.
//
// The folders are walked and created first; then the files are downloaded
// several at a time (the storage client's requestsInFlight). Each file
// arrives through a temporary file renamed into place, so an interrupted
// copy never leaves a truncated file or spoils an earlier copy.
// A file that cannot be copied does not stop the others; the copy then
// fails naming how many were not copied. A folder that cannot be listed
// ends the copy.
class CloudTreeCopy {
public:
    // A folder download keeps its files under `cacheDir` until it writes them.
    CloudTreeCopy(FirebaseStorageClient &storage, QString cacheDir);

    // `target` is an absolute path. On the device backend a target inside
    // the device root, or one where the copy would land in it, is refused
    // before anything is written.
    QCoro::Task<> syncCloudTreeToDesktop(StorageSite site, QString target);

    // Copies one folder of the active backend, with everything in it, into
    // the local folder `target` under `localName`; into a folder of that
    // name already there it merges. Every file is at hand on this disk
    // before anything is written there (a cloud folder is downloaded whole
    // into a scratch folder first): files whose bytes are there already are
    // left as they are, and when some there hold other bytes, `ask` is asked
    // once, with their paths. False when it answered cancel: nothing was
    // written. A folder that no longer exists, a target inside the device
    // root, a local name that is no single segment, a copy that misses
    // anything and an item in the way fail naming it, before anything is
    // written; a file that the merge left unwritten fails the download
    // naming it, once the rest is written.
    QCoro::Task<bool> downloadFolder(StorageSite site, QString folderPath, QString target, QString localName,
                                     DifferingFilesQuestion ask);

private:
    // An object or folder that was not copied, by storage path, and why.
    struct MissedItem {
        QString path;
        QString reason;
    };
    using Missed = QList<MissedItem>;

    // One download of the copy, in the order of the walk: an object and the
    // local folder it goes into, or a folder the walk refused (no folder)
    // and why.
    struct Step {
        QString path;
        QString directory;
        QString refusal;
    };
    using Plan = QList<Step>;
    struct Outcome {
        QString failure; // empty: the object arrived
    };

    // Creates the local folders of the cloud folder in `parent` under
    // `localName` (its own name when empty) and adds the downloads of its
    // objects to `plan`.
    static QCoro::Task<> _downloadFolderRec(FirebaseStorageClient &storage, QString folder, QString parent,
                                            Plan &plan, QString localName = QString());
    static QCoro::Task<Missed> downloadPlanned(FirebaseStorageClient &storage, Plan plan);
    static QCoro::Task<> downloadObject(FirebaseStorageClient &storage, Step step, Outcome &outcome);
    // Copies the local tree `source` into `target`.
    static QCoro::Task<> _copyDirRecursively(QString source, QString target);
    // Refuses a target that the copy of `deviceRoot` would write into.
    static void checkDeviceTarget(const QString &deviceRoot, const QString &target);

    FirebaseStorageClient &m_storage;
    QString m_cacheDir;
};
