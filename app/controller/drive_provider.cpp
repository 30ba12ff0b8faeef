/*
 * The UI-facing hub of document storage: it holds the backend choice (cloud or device), the device
 * and sync roots, the page state and the latest listings, and hands each operation to a helper
 * (record and sub-folder operations, listings, transfers, file operations, spreadsheets, tree
 * copy, quota) with the StorageSite taken before its first await. Long operations raise
 * m_busyCount through BusyScope and notify listeners; listings number themselves so only the
 * newest result is kept. Coroutines hold a QPointer to the provider and touch no member after an
 * await once it is gone. The page state is parked at sign-out and given back only to the same
 * doctor.
 */
#include "controller/drive_provider.h"

#include "controller/cloud_tree.h"
#include "controller/cloud_tree_copy.h"
#include "controller/device_tree.h"
#include "controller/drive_logging.h"
#include "controller/file_names.h"
#include "controller/record_folder_operations.h"
#include "controller/scratch_folder.h"
#include "controller/signed_in_doctor.h"
#include "controller/storage_layout.h"
#include "controller/storage_quota.h"
#include "platform/firebase/firebase_app.h"
#include "platform/preferences.h"
#include "services/auth/identity_session.h"
#include "services/auth/token_store.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/path_text.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString offlineModeKey = QStringLiteral("desktop_offline_mode");
const QString syncPathKey = QStringLiteral("cloud_sync_path");

// Pointers to the FirebaseApp singleton's services and the platform's data and cache folders; an
// empty data folder makes initDeviceRoot refuse.
DriveProvider::Services defaultServices()
{
    FirebaseApp &app = FirebaseApp::instance();
    DriveProvider::Services services;
    services.storage = &app.storage();
    services.database = &app.database();
    services.auth = &app.auth();
    services.appSupportDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    services.cacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return services;
}

// "null" stands for a missing value in the log lines below.
QString optionalText(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

QString optionalNumber(const std::optional<qint64> &number)
{
    return number ? QString::number(*number) : QStringLiteral("null");
}

} // namespace

// Each scope counts one running operation and notifies, on entry and on exit, so the busy state
// follows nested operations.
DriveProvider::BusyScope::BusyScope(DriveProvider *drive)
    : m_drive(drive)
{
    ++drive->m_busyCount;
    drive->notifyListeners();
}

DriveProvider::BusyScope::~BusyScope()
{
    // A scope holding no provider does nothing when it ends.
    if (!m_drive)
        return;
    --m_drive->m_busyCount;
    m_drive->notifyListeners();
}

DriveProvider::DriveProvider(QObject *parent)
    : DriveProvider(defaultServices(), parent)
{
}

// The helpers take references to m_storage, m_database, *m_cloudTree and m_guard, so those must
// already be built when they are.
DriveProvider::DriveProvider(Services services, QObject *parent)
    : ChangeNotifier(parent)
    , m_storage(*services.storage)
    , m_database(*services.database)
    , m_auth(*services.auth)
    , m_appSupportDir(services.appSupportDir)
    , m_guard()
    , m_cloudTree(std::make_unique<CloudTree>(m_storage, services.cacheDir))
    , m_records(std::make_unique<RecordFolderOperations>(m_storage, m_database, *m_cloudTree, m_guard))
    , m_quota(std::make_unique<StorageQuota>(m_storage))
    , m_treeCopy(std::make_unique<CloudTreeCopy>(m_storage, services.cacheDir))
    , m_listings(m_storage, m_guard)
    , m_subFolders(m_storage, m_database, *m_cloudTree, m_guard)
    , m_transfers(m_storage, m_guard, services.cacheDir)
    , m_fileOperations(m_storage, m_database, *m_cloudTree, m_guard)
    , m_spreadsheets(m_storage, m_guard)
{
    // What transfers of a run that ended abruptly left in the cache goes,
    // away from the UI thread.
    const QString cacheDir = services.cacheDir;
    // The lambda holds its own copy of the cache path, so it does not reach into the provider
    // while it runs on the pool.
    auto removeStale = [cacheDir] { ScratchFolder::removeStale(cacheDir); };
    (void)QtConcurrent::run(removeStale);
}

DriveProvider::~DriveProvider() = default;

StorageSite DriveProvider::site() const
{
    // Callers copy this into a local before awaiting, so switching the backend midway does not
    // change a running operation's target.
    return {m_backend, m_deviceRoot};
}

QString DriveProvider::deviceRootPath() const
{
    // A configured sync folder takes precedence over the app's own device root.
    if (m_syncRoot)
        return *m_syncRoot;
    return m_deviceRoot.value_or(QString());
}

const DriveProvider::PageState &DriveProvider::page() const
{
    static const PageState fresh;
    // A parked page belongs to m_pageOwner; while nobody or another doctor is signed in, readers
    // get an empty state instead.
    if (m_pageParked && (!m_pageOwner || readDoctorId() != m_pageOwner))
        return fresh;
    return m_page;
}

void DriveProvider::settlePage()
{
    if (!m_pageParked)
        return;
    // With nobody signed in the page stays parked; the doctor who signs in next decides whether it
    // is kept or reset.
    const std::optional<qint64> signedIn = readDoctorId();
    if (!signedIn)
        return;
    if (signedIn != m_pageOwner)
        m_page = PageState();
    m_pageParked = false;
    m_pageOwner.reset();
}

DriveProvider::PageState &DriveProvider::livePage()
{
    // Writers settle first, so they never write into a page parked for another doctor.
    settlePage();
    return m_page;
}

void DriveProvider::setOfflinePatientPath(const QString &path)
{
    livePage().offlinePatientPath = path;
}

void DriveProvider::setOfflineFolderPath(const QString &path)
{
    livePage().offlineFolderPath = path;
}

void DriveProvider::updatePage(int page, const QString &fileId, const QString &fileName)
{
    PageState &state = livePage();
    state.currentPage = page;
    state.fileId = fileId;
    state.fileName = fileName;
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Current Page: %1 || Id: %2 || Name: %3")
                                                      .arg(page).arg(fileId, fileName));
    notifyListeners();
}

void DriveProvider::updateFolderFiles(const QString &path, const QString &name)
{
    PageState &state = livePage();
    state.folderId = path;
    state.folderName = name;
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Folder Id: %1 || Folder Name: %2").arg(path, name));
    notifyListeners();
}

void DriveProvider::updateCategoryData(const CategoryData &category)
{
    livePage().selectedCategory = category;
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Category Name: %1 || Category Id: %2")
                                                      .arg(optionalText(category.title), optionalNumber(category.id)));
    notifyListeners();
}

void DriveProvider::addDiseases(const QList<Disease> &diseases)
{
    m_diseaseList.append(diseases);
    qCDebug(lcDrive).noquote() << QStringLiteral("Total Diseases: %1").arg(m_diseaseList.size());
    for (const Disease &disease : std::as_const(m_diseaseList))
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Disease Name: %1")
                                                          .arg(optionalText(disease.title)));
    notifyListeners();
}

QCoro::Task<> DriveProvider::hydrateDesktopMode()
{
    settlePage();
    // Offline mode is off when the preference was never stored.
    m_offlineMode = prefs().getBool(offlineModeKey).value_or(false);
    co_await applyOfflineMode();
}

QCoro::Task<> DriveProvider::changeSwitch(bool offline)
{
    // Stored first: a write that fails leaves the mode as it was.
    prefs().setBool(offlineModeKey, offline);
    m_offlineMode = offline;
    co_await applyOfflineMode();
}

QCoro::Task<> DriveProvider::applyOfflineMode()
{
    const QPointer<DriveProvider> self(this);
    if (m_offlineMode) {
        // Device mode reads the sync folder; the provider may be gone after the await.
        co_await configureDesktopSyncRoot();
        if (!self)
            co_return;
        m_backend = StorageBackend::device;
    } else {
        // Cloud mode drops the sync folder so deviceRootPath falls back to the device root.
        m_syncRoot.reset();
        m_backend = StorageBackend::cloud;
    }
    notifyListeners();
    co_await refreshQuota();
}

QCoro::Task<> DriveProvider::configureDesktopSyncRoot()
{
    const QString path = prefs().getString(syncPathKey).value_or(QString());
    // A stored path that is no existing folder is ignored, as if none were set.
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        m_syncRoot = path;
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Desktop sync root initialized: %1").arg(path));
    } else {
        m_syncRoot.reset();
    }
    notifyListeners();
    co_return;
}

void DriveProvider::setBackend(StorageBackend backend)
{
    qCDebug(lcDrive).noquote() << QStringLiteral("SetBackend: %1").arg(storageBackendText(backend));
    if (backend != m_backend) {
        m_backend = backend;
        notifyListeners();
    }
    // refreshQuotaUnawaited catches and logs its own failures, so this call needs no await.
    QCoro::Task<> refreshing = refreshQuotaUnawaited();
}

// Storage quota and tree copy.
QCoro::Task<> DriveProvider::refreshQuota()
{
    const QPointer<DriveProvider> self(this);
    // A walk still running from before is superseded by this one.
    const quint64 walk = m_quota->startWalk();
    // Captured before any await so the texts match the backend they were measured on.
    const StorageBackend backend = m_backend;
    qCDebug(lcDrive).noquote() << QStringLiteral("refreshQuota - Backend: %1").arg(storageBackendText(backend));
    StorageQuota::Texts texts;
    if (backend == StorageBackend::cloud) {
        const QString doctorFolder = QString::number(signedInDoctorId());
        texts = co_await m_quota->storageQuotaFirebase(doctorFolder);
    } else {
        // The device root is made on first need for the signed-in doctor.
        if (!m_deviceRoot) {
            co_await initDeviceRoot(signedInDoctorId());
            if (!self)
                co_return;
        }
        texts = co_await m_quota->storageQuotaDevice(m_syncRoot, m_deviceRoot);
    }
    if (!self || !m_quota->isNewest(walk))
        co_return;
    m_usedGbText = texts.used;
    m_totalGbText = texts.total;
    notifyListeners();
}

QCoro::Task<bool> DriveProvider::downloadFolder(QString folderPath, QString target, QString localName,
                                                DifferingFilesQuestion ask)
{
    const StorageSite where = site();
    try {
        // checkTreeRoot may throw before any copy starts; that is logged and rethrown like a copy
        // failure.
        m_guard.checkTreeRoot(folderPath);
        co_return co_await m_treeCopy->downloadFolder(where, folderPath, target, localName, ask);
    } catch (...) {
        logCaughtFailure(QStringLiteral("downloadFolder error"));
        throw;
    }
}

QCoro::Task<> DriveProvider::syncCloudTreeToDesktop(QString target)
{
    const StorageSite where = site();
    const BusyScope busy(this);
    try {
        co_await m_treeCopy->syncCloudTreeToDesktop(where, target);
    } catch (...) {
        logCaughtFailure(QStringLiteral("syncCloudTreeToDesktop error"));
        throw;
    }
}

QCoro::Task<> DriveProvider::refreshQuotaUnawaited()
{
    try {
        co_await refreshQuota();
    } catch (...) {
        logCaughtFailure(QStringLiteral("refreshQuota error"));
    }
}

QCoro::Task<> DriveProvider::initDeviceRoot(qint64 doctorId)
{
    if (m_appSupportDir.isEmpty())
        throw AppException(QStringLiteral("The application data folder is unknown"));
    // For doctor 42 this is "<app data>/vandro/42".
    const QString root = StorageLayout::joinLocal({m_appSupportDir, QStringLiteral("vandro"), QString::number(doctorId)});
    m_deviceRoot = root;
    auto create = [root] { DeviceTree::_ensureDir(root); };
    co_await runBlocking(create);
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Device root initialized: %1").arg(root));
}

QCoro::Task<QString> DriveProvider::signOut()
{
    const QPointer<DriveProvider> self(this);
    // Nothing of this doctor's tree may serve the next one. The page is kept
    // for this doctor's next sign-in.
    settlePage();
    // Parked once: a second sign-out keeps the first owner rather than whoever is read now.
    if (!m_pageParked) {
        m_pageParked = true;
        m_pageOwner = readDoctorId();
    }
    m_deviceRoot.reset();
    m_syncRoot.reset();
    m_folderList.reset();
    m_fileList.reset();
    m_diseaseList.clear();
    try {
        // Clearing the preferences also drops the offline mode and sync folder keys.
        prefs().clear();
        co_await m_auth.signOut();
        if (!self)
            co_return QString();
        co_await TokenStore::instance().clear();
        if (!self)
            co_return QString();
        qCDebug(lcDrive).noquote() << QStringLiteral("User signed out successfully");
    } catch (...) {
        const QString failure = failureText(std::current_exception());
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("signOut error: %1").arg(failure));
        // Failures come back as text for the page, never thrown.
        co_return failure;
    }
    co_return QString();
}

QCoro::Task<> DriveProvider::createDoctorFolderInFirebase(QString doctorId)
{
    try {
        co_await m_records->createDoctorFolderInFirebase(doctorId);
    } catch (...) {
        // Unlike the other record operations, a failure here is only logged, not rethrown.
        logCaughtFailure(QStringLiteral("Error creating doctor folder"));
    }
}

QCoro::Task<> DriveProvider::createPatients(QString doctorId, QString name)
{
    try {
        co_await m_records->createPatients(site(), doctorId, name);
    } catch (...) {
        logCaughtFailure(QStringLiteral("createPatients error"));
        throw;
    }
}

QCoro::Task<> DriveProvider::updatePatients(QString disease, QString folderPath, QString patientName)
{
    try {
        co_await m_records->updatePatients(site(), disease, folderPath, patientName);
    } catch (...) {
        logCaughtFailure(QStringLiteral("updatePatients error"));
        throw;
    }
}

QCoro::Task<FolderMoveOutcome> DriveProvider::renamePatientFolder(bool move, QString newPath, QString oldPath)
{
    try {
        co_return co_await m_records->renamePatientFolder(site(), move, newPath, oldPath);
    } catch (...) {
        logCaughtFailure(QStringLiteral("renamePatientFolder error"));
        throw;
    }
}

QCoro::Task<> DriveProvider::deletePatients(QString folderPath)
{
    const QPointer<DriveProvider> self(this);
    const StorageSite where = site();
    const BusyScope busy(this);
    try {
        co_await m_records->deletePatients(where, folderPath);
        if (!self)
            co_return;
        // Relists after the deletion so the page no longer shows the folder.
        co_await folderInPatientsDesktop(fileId());
    } catch (...) {
        logCaughtFailure(QStringLiteral("deletePatients error"));
        throw;
    }
}

// Listings, sub-folder operations, file transfers and spreadsheet storage.

QCoro::Task<> DriveProvider::folderInPatientsDesktop(QString path)
{
    const QPointer<DriveProvider> self(this);
    const StorageSite where = site();
    // Counter bumped per request; see the check below.
    const quint64 listing = ++m_newestFolderListing;
    // The listings set the flag quietly; clearing it notifies.
    ++m_busyCount;
    std::optional<QList<StorageFolder>> folders;
    try {
        folders = co_await m_listings.folders(where, path);
    } catch (...) {
        logCaughtFailure(QStringLiteral("folderInPatientsDesktop error"));
    }
    if (!self)
        co_return;
    // A listing started later is the one the page asked for last.
    if (folders && listing == m_newestFolderListing)
        m_folderList = std::move(*folders);
    --m_busyCount;
    notifyListeners();
}

QCoro::Task<std::optional<FolderMetadata>> DriveProvider::folderMetadata(QString folderPath)
{
    FolderMetadataReader reader(m_storage, m_database);
    const StorageSite where = site();
    co_return co_await reader.readForEdit(where, folderPath);
}

QCoro::Task<> DriveProvider::filesInFolderDesktop(QString path)
{
    const QPointer<DriveProvider> self(this);
    const StorageSite where = site();
    const quint64 listing = ++m_newestFileListing;
    ++m_busyCount;
    std::optional<QList<StorageItem>> files;
    try {
        files = co_await m_listings.files(where, path);
    } catch (...) {
        logCaughtFailure(QStringLiteral("filesInFolderDesktop error"));
    }
    if (!self)
        co_return;
    if (files && listing == m_newestFileListing)
        m_fileList = std::move(*files);
    --m_busyCount;
    notifyListeners();
}

QCoro::Task<> DriveProvider::createFolder(QDateTime date, QString parent, QString colour, QString name)
{
    const QPointer<DriveProvider> self(this);
    const StorageSite where = site();
    const BusyScope busy(this);
    try {
        co_await m_subFolders.createFolder(where, date, parent, colour, name);
    } catch (...) {
        logCaughtFailure(QStringLiteral("createFolder error"));
        throw;
    }
    // A failure rethrows above, so the relisting runs only after a successful create.
    if (self)
        co_await folderInPatientsDesktop(folderId());
}

QCoro::Task<FolderMoveOutcome> DriveProvider::updateFolder(QDateTime date, QString folderPath, QString colour,
                                                           QString newName)
{
    const QPointer<DriveProvider> self(this);
    const StorageSite where = site();
    const BusyScope busy(this);
    FolderMoveOutcome outcome;
    try {
        outcome = co_await m_subFolders.updateFolder(where, date, folderPath, colour, newName);
    } catch (...) {
        logCaughtFailure(QStringLiteral("updateFolder error"));
        throw;
    }
    if (self)
        co_await folderInPatientsDesktop(folderId());
    co_return outcome;
}

QCoro::Task<> DriveProvider::deleteFolder(QString folderPath)
{
    const QPointer<DriveProvider> self(this);
    const StorageSite where = site();
    const BusyScope busy(this);
    try {
        co_await m_subFolders.deleteFolder(where, folderPath);
    } catch (...) {
        logCaughtFailure(QStringLiteral("deleteFolder error"));
        throw;
    }
    if (self)
        co_await folderInPatientsDesktop(fileId());
}

QCoro::Task<FileTransfers::UploadOutcome> DriveProvider::desktopUploadAnyTypeData(QString folderPath)
{
    const QPointer<DriveProvider> self(this);
    const StorageSite where = site();
    const BusyScope busy(this);
    const FileTransfers::UploadOutcome outcome = co_await m_transfers.upload(where, folderPath);
    // Relists only when at least one file was uploaded or failed, as a cancelled upload changes
    // nothing.
    if (self && (!outcome.uploaded.isEmpty() || !outcome.failed.isEmpty()))
        co_await filesInFolderDesktop(folderPath);
    co_return outcome;
}

QCoro::Task<FileTransfers::DownloadOutcome> DriveProvider::downloadFile(QObject *context, QString fileName, QString path)
{
    // Guarded pointer so the transfer can tell whether the asking page still exists.
    const QPointer<QObject> page(context);
    const StorageSite where = site();
    const BusyScope busy(this);
    const FileTransfers::DownloadOutcome outcome = co_await m_transfers.download(where, page, fileName, path);
    co_return outcome;
}

QCoro::Task<> DriveProvider::updateFileName(QString oldPath, QString newName)
{
    const QPointer<DriveProvider> self(this);
    const StorageSite where = site();
    const BusyScope busy(this);
    bool renamed = false;
    try {
        renamed = co_await m_fileOperations.updateFileName(where, oldPath, newName);
    } catch (...) {
        logCaughtFailure(QStringLiteral("updateFileName error"));
        throw;
    }
    // Relists the renamed file's folder only when a rename took place.
    if (self && renamed)
        co_await filesInFolderDesktop(FileOperations::folderOf(oldPath));
}

QCoro::Task<> DriveProvider::deleteFileByPath(QString path)
{
    const StorageSite where = site();
    const BusyScope busy(this);
    try {
        co_await m_fileOperations.deleteFileByPath(where, path);
    } catch (...) {
        logCaughtFailure(QStringLiteral("deleteFileByPath error"));
        throw;
    }
}

QString DriveProvider::findExtension(const QString &name)
{
    return FileNames::findExtension(name);
}

QString DriveProvider::removeExtension(const QString &name)
{
    return FileNames::removeExtension(name);
}

QCoro::Task<> DriveProvider::uploadCSVToStorage(QString path, QString text)
{
    try {
        co_await m_spreadsheets.uploadCSVToStorage(site(), path, text);
    } catch (...) {
        logCaughtFailure(QStringLiteral("Error uploading CSV"));
        throw;
    }
}

QCoro::Task<std::optional<QString>> DriveProvider::readCSVFromStorage(QString path)
{
    try {
        co_return co_await m_spreadsheets.readCSVFromStorage(site(), path);
    } catch (...) {
        logCaughtFailure(QStringLiteral("Error reading CSV"));
        throw;
    }
}

QCoro::Task<std::optional<QString>> DriveProvider::uploadImageToStorage(QString path, QString localFile)
{
    try {
        co_return co_await m_spreadsheets.uploadImageToStorage(site(), path, localFile);
    } catch (...) {
        logCaughtFailure(QStringLiteral("❌ uploadImageToStorage error"));
    }
    // A failure to upload an image yields no path instead of throwing, unlike the CSV calls.
    co_return std::nullopt;
}
