#pragma once

#include "controller/differing_files.h"
#include "controller/file_operations.h"
#include "controller/file_transfers.h"
#include "controller/folder_listings.h"
#include "controller/folder_metadata_reader.h"
#include "controller/spreadsheet_storage.h"
#include "controller/storage_backend.h"
#include "controller/storage_path_guard.h"
#include "controller/sub_folder_operations.h"
#include "controller/storage_site.h"
#include "framework/change_notifier.h"
#include "model/response/category_data.h"
#include "model/response/disease.h"
#include "model/storage/storage_folder.h"
#include "model/storage/storage_item.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class CloudTree;
class CloudTreeCopy;
class FirebaseDatabaseClient;
class FirebaseStorageClient;
class IdentitySession;
class RecordFolderOperations;
class StorageQuota;

// The one app-wide object through which every screen reaches document
// storage: the active backend and its roots, the main view's page state,
// the last listings, the shared disease list, the busy flag and the quota
// texts. It notifies its listeners (changed()) after every change they show.
//
// Storage paths are "<doctor id>/..."; on the device backend a path P lies
// at deviceRoot/P. Every path and name passes pathGuard() before anything is
// touched, and every operation serves its whole call from the backend it
// began on. Failures raised here are AppException ("Exception: <message>").
class DriveProvider : public ChangeNotifier {
    Q_OBJECT
public:
    // What the provider works with; tests hand in their own.
    struct Services {
        FirebaseStorageClient *storage = nullptr;
        FirebaseDatabaseClient *database = nullptr;
        IdentitySession *auth = nullptr; // signed out by signOut
        QString appSupportDir;           // the device root's parent is <appSupportDir>/vandro
        QString cacheDir;                // where transfers keep their unfinished files
    };

    // The default Firebase app's services and the platform's application
    // data folder.
    explicit DriveProvider(QObject *parent = nullptr);
    explicit DriveProvider(Services services, QObject *parent = nullptr);
    ~DriveProvider() override;

    // State.
    StorageBackend backend() const { return m_backend; }
    const std::optional<QString> &deviceRoot() const { return m_deviceRoot; }
    const std::optional<QString> &syncRoot() const { return m_syncRoot; }
    // True while one of the busy operations runs (overlapping ones included).
    bool isLoading() const { return m_busyCount > 0; }
    bool offlineMode() const { return m_offlineMode; }
    const QString &usedGbText() const { return m_usedGbText; }
    const QString &totalGbText() const { return m_totalGbText; }
    const std::optional<QList<StorageFolder>> &folderList() const { return m_folderList; }
    const std::optional<QList<StorageItem>> &fileList() const { return m_fileList; }
    // One list for the whole run: the pages empty it in place before they
    // reload it through addDiseases.
    QList<Disease> &diseaseList() { return m_diseaseList; }
    const QList<Disease> &diseaseList() const { return m_diseaseList; }
    // The sync root when set, else the device root, else "".
    QString deviceRootPath() const;
    const StoragePathGuard &pathGuard() const { return m_guard; }

    // Page state of the main view. After a sign-out it is shown again only
    // to the doctor who signed out; another doctor starts on the home page.
    int currentPage() const { return page().currentPage; }
    const QString &fileId() const { return page().fileId; }
    const QString &fileName() const { return page().fileName; }
    const QString &folderId() const { return page().folderId; }
    const QString &folderName() const { return page().folderName; }
    const std::optional<CategoryData> &selectedCategory() const { return page().selectedCategory; }
    // Written by the offline pages directly, without a notification.
    const QString &offlinePatientPath() const { return page().offlinePatientPath; }
    void setOfflinePatientPath(const QString &path);
    const QString &offlineFolderPath() const { return page().offlineFolderPath; }
    void setOfflineFolderPath(const QString &path);

    void updatePage(int page, const QString &fileId = QString(), const QString &fileName = QString());
    void updateFolderFiles(const QString &path, const QString &name);
    void updateCategoryData(const CategoryData &category);
    void addDiseases(const QList<Disease> &diseases);

    // Backends and roots.
    QCoro::Task<> hydrateDesktopMode();
    QCoro::Task<> changeSwitch(bool offline);
    QCoro::Task<> configureDesktopSyncRoot();
    void setBackend(StorageBackend backend);
    QCoro::Task<> initDeviceRoot(qint64 doctorId);
    // Ends the session: drops the roots and listings, so nothing of the
    // doctor's tree stays reachable, then clears every preference, signs out
    // of storage and clears the server token, in that order. Never throws: a
    // step that fails is logged and ends the sign-out there, keeping the
    // tokens; the result is its text, empty when the sign-out completed.
    QCoro::Task<QString> signOut();

    // Record folders.
    // Never fails: a failure is logged.
    QCoro::Task<> createDoctorFolderInFirebase(QString doctorId);
    QCoro::Task<> createPatients(QString doctorId, QString name);
    QCoro::Task<> updatePatients(QString disease, QString folderPath, QString patientName);
    // A move that carried every document completes; its outcome names what
    // it could not finish (old files still in place), for the dialog to show.
    QCoro::Task<FolderMoveOutcome> renamePatientFolder(bool move, QString newPath, QString oldPath);
    // Busy; reloads the folder listing of fileId afterwards.
    QCoro::Task<> deletePatients(QString folderPath);

    // Storage quota and tree copy.
    // Busy; copies the active backend's tree into the local folder `target`
    // and fails naming what could not be copied.
    QCoro::Task<> syncCloudTreeToDesktop(QString target);
    // Copies one sub-folder with everything in it into the local folder
    // `target` under `localName`, merging into a folder of that name already
    // there and asking `ask` first when files there hold other bytes (as
    // CloudTreeCopy::downloadFolder says); false when it answered cancel.
    // Not busy (the page shows its own progress). Failures name the folder
    // and are logged and passed on.
    QCoro::Task<bool> downloadFolder(QString folderPath, QString target, QString localName, DifferingFilesQuestion ask);

    // Listings.
    QCoro::Task<> folderInPatientsDesktop(QString path);
    // A sub-folder's colour and date for its edit dialog, from the folder
    // index and marker or the device tree. Never fails; nothing for an
    // empty path.
    QCoro::Task<std::optional<FolderMetadata>> folderMetadata(QString folderPath);

    // Listings, sub-folder operations, file transfers and spreadsheet storage.
    // The listings never fail: a failure is logged and the last list stays.
    // When listings overlap, the one started last is kept, whichever ends
    // last.
    QCoro::Task<> filesInFolderDesktop(QString path);
    // Busy; reload the folder listing of folderId (deleteFolder: of fileId).
    // Failures are logged and passed on.
    QCoro::Task<> createFolder(QDateTime date, QString parent, QString colour, QString name);
    // A rename completes as renamePatientFolder does.
    QCoro::Task<FolderMoveOutcome> updateFolder(QDateTime date, QString folderPath, QString colour, QString newName);
    QCoro::Task<> deleteFolder(QString folderPath);
    // Busy. Never fails: the outcome tells what was stored and what was not.
    // Reloads the file listing of the folder when files were picked.
    QCoro::Task<FileTransfers::UploadOutcome> desktopUploadAnyTypeData(QString folderPath);
    // Busy. Never fails: saved, cancelled or failed; the snack bars go over
    // `context` while it lives.
    QCoro::Task<FileTransfers::DownloadOutcome> downloadFile(QObject *context, QString fileName, QString path);
    // Busy; reloads the file listing of the file's folder. Failures are
    // logged and passed on.
    QCoro::Task<> updateFileName(QString oldPath, QString newName);
    // Busy; does not reload. Failures are logged and passed on.
    QCoro::Task<> deleteFileByPath(QString path);
    static QString findExtension(const QString &name);
    static QString removeExtension(const QString &name);
    // Failures are logged and passed on.
    QCoro::Task<> uploadCSVToStorage(QString path, QString text);
    // Nothing when there is no file; a file that cannot be read is a failure
    // (logged and passed on), never an empty sheet.
    QCoro::Task<std::optional<QString>> readCSVFromStorage(QString path);
    // The picture's address; nothing when it could not be stored (logged).
    QCoro::Task<std::optional<QString>> uploadImageToStorage(QString path, QString localFile);

private:
    struct PageState {
        int currentPage = 1;
        QString fileId;
        QString fileName;
        QString folderId;
        QString folderName;
        QString offlinePatientPath;
        QString offlineFolderPath;
        std::optional<CategoryData> selectedCategory;
    };

    // Holds the busy flag for as long as it lives; notifies when it is set
    // and when it is cleared.
    class BusyScope {
    public:
        explicit BusyScope(DriveProvider *drive);
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        QPointer<DriveProvider> m_drive;
    };

    StorageSite site() const;
    const PageState &page() const;
    // The page state to change: a page kept from a sign-out is dropped
    // first when another doctor is signed in now.
    PageState &livePage();
    void settlePage();
    QCoro::Task<> applyOfflineMode();
    QCoro::Task<> refreshQuota();
    QCoro::Task<> refreshQuotaUnawaited();

    // All built in the constructor's list, in this order.
    FirebaseStorageClient &m_storage;
    FirebaseDatabaseClient &m_database;
    IdentitySession &m_auth;
    QString m_appSupportDir;
    StoragePathGuard m_guard;
    std::unique_ptr<CloudTree> m_cloudTree;
    std::unique_ptr<RecordFolderOperations> m_records;
    std::unique_ptr<StorageQuota> m_quota;
    std::unique_ptr<CloudTreeCopy> m_treeCopy;
    FolderListings m_listings;
    SubFolderOperations m_subFolders;
    FileTransfers m_transfers;
    FileOperations m_fileOperations;
    SpreadsheetStorage m_spreadsheets;

    StorageBackend m_backend = StorageBackend::cloud;
    std::optional<QString> m_deviceRoot;
    std::optional<QString> m_syncRoot;
    int m_busyCount = 0;
    bool m_offlineMode = false;
    QString m_usedGbText = QStringLiteral("0");
    QString m_totalGbText = QStringLiteral("0");
    std::optional<QList<StorageFolder>> m_folderList;
    std::optional<QList<StorageItem>> m_fileList;
    // The last listing started of each kind: only its result is kept.
    quint64 m_newestFolderListing = 0;
    quint64 m_newestFileListing = 0;
    QList<Disease> m_diseaseList;

    PageState m_page;
    // Set by signOut: the page then belongs to m_pageOwner (none: unknown).
    bool m_pageParked = false;
    std::optional<qint64> m_pageOwner;
};
