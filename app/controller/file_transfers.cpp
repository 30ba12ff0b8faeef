/*
 * Carries files between the user's disk and a storage site, cloud or device, using the app root's
 * pickers, opener and snack bars, which are looked up on each use instead of being held. upload
 * checks the folder and opens the picker once, then passes each picked file to uploadOne and sorts
 * it into uploaded or failed. download lets saveDownload fetch the file to a scratch place and ask
 * for a destination. It then turns an empty result into a cancel and a thrown failure into a
 * failed outcome with a snack bar, and opens a file that was saved.
 */
#include "controller/file_transfers.h"

#include "controller/device_tree.h"
#include "controller/drive_logging.h"
#include "controller/local_file_copy.h"
#include "controller/mime_types.h"
#include "controller/scratch_folder.h"
#include "controller/snack_bar_sink.h"
#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "framework/app_scope.h"
#include "platform/file_dialogs.h"
#include "platform/file_opener.h"
#include "platform/firebase/firebase_storage_client.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/path_text.h"

#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace {

// The app root's facility of type T; null when it has none.
template <class T>
T *scopeFacility()
{
    // With no current scope, callers get null. Each caller decides whether that is a failure (the
    // file dialogs) or a silent skip (the snack bars and the opener).
    AppScope *scope = AppScope::current();
    if (!scope)
        return nullptr;
    // A scope that has no T throws std::logic_error for it; this is turned into the same null as a
    // missing scope.
    try {
        return &scope->get<T>();
    } catch (const std::logic_error &) {
        return nullptr;
    }
}

FileDialogs &fileDialogs()
{
    FileDialogs *dialogs = scopeFacility<FileDialogs>();
    if (!dialogs)
        throw AppException(QStringLiteral("The file dialogs are not available"));
    return *dialogs;
}

// The page in `context` may be gone by the time a transfer ends; a null QPointer then drops the
// message instead of showing it over a destroyed object.
void showSnackBar(const QPointer<QObject> &context, const QString &text, SnackBarSink::Tone tone, int durationMs)
{
    SnackBarSink *sink = scopeFacility<SnackBarSink>();
    if (sink && context)
        sink->show(context.data(), text, tone, durationMs);
}

// A link is not a regular file here even when it points to one, so a device download never reads
// through a link.
bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

} // namespace

FileTransfers::FileTransfers(FirebaseStorageClient &storage, const StoragePathGuard &guard, QString cacheDir)
    : m_storage(storage)
    , m_guard(guard)
    , m_cacheDir(std::move(cacheDir))
{
}

// A failure before the picker, or of the picker itself, ends with `failure` set and both lists
// empty; after that, failures are recorded per file.
QCoro::Task<FileTransfers::UploadOutcome> FileTransfers::upload(StorageSite site, QString folderPath)
{
    UploadOutcome outcome;
    QStringList picked;
    try {
        m_guard.checkPath(folderPath);
        // The returned root is unused; the call is here so that a device site without a root fails
        // before the picker opens.
        if (site.backend == StorageBackend::device)
            site.requireDeviceRoot();
        // One group, labelled Files and given nothing else, is the picker's only choice.
        FileTypeGroup anyFile;
        anyFile.label = QStringLiteral("Files");
        const QList<FileTypeGroup> groups{anyFile};
        picked = co_await fileDialogs().openFiles(groups);
    } catch (const std::exception &failure) {
        outcome.failure = QString::fromUtf8(failure.what());
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("desktopUploadAnyTypeData error: %1")
                                                          .arg(outcome.failure));
        co_return outcome;
    }

    // Files go one at a time in picker order, and a throw from one is recorded in `failed` before
    // the loop moves on. For example, three picks where the second fails give uploaded = first and
    // third, and failed = second.
    for (const QString &file : std::as_const(picked)) {
        try {
            co_await uploadOne(site, folderPath, file);
            outcome.uploaded.append(file);
        } catch (const std::exception &failure) {
            const QString text = QString::fromUtf8(failure.what());
            qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("desktopUploadAnyTypeData error: %1")
                                                              .arg(text));
            outcome.failed.append(FailedUpload{file, text});
        }
    }
    co_return outcome;
}

// The name is checked twice, as a path segment and as a document name, and the joined target is
// checked as a whole path, all before any byte is sent or written.
QCoro::Task<> FileTransfers::uploadOne(StorageSite site, QString folderPath, QString localFile)
{
    const QString name = QFileInfo(localFile).fileName();
    StoragePathGuard::checkName(name);
    StorageLayout::checkDocumentName(name);
    const QString target = folderPath + QLatin1Char('/') + name;
    m_guard.checkPath(target);

    if (site.backend == StorageBackend::cloud) {
        const QString knownType = MimeTypes::forFileName(name);
        // A name whose extension MimeTypes does not know is stored with the generic binary content
        // type.
        const QString contentType = knownType.isEmpty() ? QStringLiteral("application/octet-stream") : knownType;
        StorageCustomMetadata metadata;
        metadata.insert(QStringLiteral("originalName"), name);
        metadata.insert(QStringLiteral("uploadedAt"), StorageLayout::isoTimeNow());
        co_await m_storage.uploadFile(target, localFile, contentType, metadata);
        co_return;
    }

    const QString root = site.requireDeviceRoot();
    const QString directory = StoragePathGuard::deviceLocation(root, folderPath);
    const QString destination = StoragePathGuard::deviceLocation(root, target);
    // The lambda captures copies of the paths because it runs on a worker through runBlocking
    // while this coroutine is suspended.
    auto copy = [localFile, directory, destination] {
        DeviceTree::_ensureDir(directory);
        LocalFileCopy::copy(localFile, destination);
    };
    co_await runBlocking(copy);
}

// The status is set last. Any throw leaves the default failed; an empty saved path means the
// dialog was cancelled; only a non-empty path is marked saved and opened.
QCoro::Task<FileTransfers::DownloadOutcome> FileTransfers::download(StorageSite site, QPointer<QObject> context,
                                                                    QString fileName, QString path)
{
    DownloadOutcome outcome;
    try {
        outcome.savedPath = co_await saveDownload(site, fileName, path);
    } catch (const std::exception &failure) {
        outcome.failure = fileFailureShown(failure, path);
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("downloadFile error: %1").arg(failure.what()));
        showSnackBar(context, QStringLiteral("Download failed: %1").arg(outcome.failure), SnackBarSink::Tone::failure,
                     3000);
        co_return outcome;
    }
    if (outcome.savedPath.isEmpty()) {
        qCDebug(lcDrive).noquote() << QStringLiteral("User cancelled");
        outcome.status = DownloadStatus::cancelled;
        co_return outcome;
    }
    outcome.status = DownloadStatus::saved;
    _openFileOnDesktop(outcome.savedPath);
    showSnackBar(context, QStringLiteral("File saved: %1").arg(fileName), SnackBarSink::Tone::success, 2000);
    co_return outcome;
}

QCoro::Task<QString> FileTransfers::saveDownload(StorageSite site, QString fileName, QString path)
{
    // The path is checked before any request or disk access, so a refused path also fails before
    // the dialog.
    m_guard.checkPath(path);
    // Cloud: the whole object is fetched before anyone is asked where to put it.
    std::optional<ScratchFolder> scratch;
    QString fetched;
    if (site.backend == StorageBackend::cloud) {
        // The optional keeps the scratch folder alive across both requests, the dialog and the
        // final move, until this coroutine ends.
        scratch.emplace(m_cacheDir);
        fetched = scratch->filePath(QStringLiteral("download"));
        // There are two requests. The body is streamed to the scratch file, which gives its byte
        // count; then the object's metadata are read to get the size it is compared with.
        const qint64 received = co_await m_storage.downloadToFile(path, fetched);
        const StorageObjectMetadata stored = co_await m_storage.getMetadata(path);
        // A body that ends early without a length would pass as the whole file.
        if (received != stored.size)
            throw AppException(QStringLiteral("The download of %1 is incomplete").arg(fileName));
    } else {
        fetched = StoragePathGuard::deviceLocation(site.requireDeviceRoot(), path);
        auto present = [fetched] { return isRegularFile(fetched); };
        const bool isFile = co_await runBlocking(present);
        if (!isFile)
            throw AppException(QStringLiteral("File not found"));
    }

    // No result, or an empty one, counts as a cancel: an empty QString goes back, and download
    // reports it as cancelled.
    const std::optional<QString> chosen = co_await fileDialogs().saveLocationSafely(fileName);
    if (!chosen || chosen->isEmpty())
        co_return QString();
    const QString destination = *chosen;
    const bool fromCloud = site.backend == StorageBackend::cloud;
    // The scratch copy of a cloud file is moved into place, while a device file is copied so the
    // stored file stays where it is.
    auto place = [fetched, destination, fromCloud] {
        if (fromCloud)
            LocalFileCopy::moveInto(fetched, destination);
        else
            LocalFileCopy::copy(fetched, destination);
    };
    co_await runBlocking(place);
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("✅ File saved: %1").arg(destination));
    co_return destination;
}

// A failure to open is only logged: the file is saved already and the outcome stays saved.
void FileTransfers::_openFileOnDesktop(const QString &path)
{
    // The opener returns at once: the viewer never holds up the page.
    FileOpener *opener = scopeFacility<FileOpener>();
    if (!opener) {
        qCDebug(lcDrive).noquote() << QStringLiteral("Could not open file: no application launcher is available");
        return;
    }
    if (!opener->open(path)) {
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Could not open file: no application opened %1")
                                                          .arg(path));
        return;
    }
    qCDebug(lcDrive).noquote() << QStringLiteral("✅ File opened on desktop");
}
