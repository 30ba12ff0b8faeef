/*
 * Saves a stored file from the device backend, running the file checks and the copy through
 * runBlocking. The source must be a regular file and not a symlink. An empty or dismissed save
 * dialog gives a cancelled outcome. Any std::exception becomes a failed outcome carrying a message
 * for the user.
 */
#include "view/details/device_file_download.h"

#include "controller/device_tree.h"
#include "controller/drive_logging.h"
#include "controller/local_file_copy.h"
#include "controller/storage_path_guard.h"
#include "platform/file_dialogs.h"
#include "platform/file_opener.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/failure_text.h"
#include "utils/path_text.h"
#include "view/details/details_logging.h"
#include "widgets/scoped_service.h"

#include <QFileInfo>

namespace {

using Outcome = FileTransfers::DownloadOutcome;
using Status = FileTransfers::DownloadStatus;

void openSaved(const QString &saved)
{
    try {
        // A failure to open is only logged, so the outcome stays saved.
        if (!scopedService<FileOpener>().open(saved))
            qCDebug(lcDetails).noquote() << "No application opened" << saved;
    } catch (...) {
        qCDebug(lcDetails).noquote() << "Could not open the saved file:" << ::failureText(std::current_exception());
    }
}

} // namespace

QCoro::Task<Outcome> DeviceFileDownload::save(QString root, QString path, QString name, Open open)
{
    Outcome outcome;
    try {
        const QString source = StoragePathGuard::deviceLocation(root, path);
        auto present = [source] {
            const QFileInfo info(source);
            // A symlink at the stored location counts as missing, just as a directory does.
            return info.isFile() && !info.isSymLink();
        };
        const bool isFile = co_await runBlocking(present);
        if (!isFile)
            throw AppException(QStringLiteral("File not found"));

        FileDialogs &dialogs = scopedService<FileDialogs>();
        const std::optional<QString> chosen = co_await dialogs.saveLocationSafely(name);
        // An empty chosen path is treated the same as cancelling.
        if (!chosen || chosen->isEmpty()) {
            outcome.status = Status::cancelled;
            co_return outcome;
        }
        const QString destination = *chosen;
        auto copy = [source, destination] {
            // Copying a file onto itself would leave it as it is and pass
            // for a download.
            if (DeviceTree::exists(destination) && DeviceTree::isSameEntry(source, destination))
                throw AppException(QStringLiteral("The file cannot be saved over itself"));
            LocalFileCopy::copy(source, destination);
        };
        co_await runBlocking(copy);
        outcome.status = Status::saved;
        outcome.savedPath = destination;
    } catch (const std::exception &failure) {
        outcome.status = Status::failed;
        outcome.failure = fileFailureShown(failure, path);
        // The logged message is passed through pathText::shown before it is written.
        qCDebug(lcDetails).noquote() << "Device download failed:" << pathText::shown(QString::fromUtf8(failure.what()));
        co_return outcome;
    }
    // Opening runs after the try block, so it cannot turn a saved outcome into a failed one.
    if (open == Open::yes)
        openSaved(outcome.savedPath);
    co_return outcome;
}
