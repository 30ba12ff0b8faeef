#include "controller/cloud_tree_copy.h"

#include "controller/device_tree.h"
#include "controller/drive_logging.h"
#include "controller/folder_merge.h"
#include "controller/parallel_requests.h"
#include "controller/scratch_folder.h"
#include "controller/signed_in_doctor.h"
#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "platform/firebase/firebase_storage_client.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/count_text.h"
#include "utils/failure_text.h"
#include "utils/path_text.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

QCoro::Task<> ensureDirectory(QString directory)
{
    auto create = [directory] { DeviceTree::_ensureDir(directory); };
    co_await runBlocking(create);
}

// An item the copy missed as the doctor knows it, from its path below the
// place the copy goes into (`relative`: "Labs/2024/x.pdf", a folder ending in
// "/"): its path below its first folder, in that folder; that folder itself
// in `place`, the place's own name. A folder's marker is no file of the
// doctor's: it stands for its folder, which could not be made.
FileFailure missedItem(QString relative, QString reason, const QString &place)
{
    if (relative.endsWith(QLatin1Char('/')))
        relative.chop(1);
    if (pathText::lastSegment(relative) == QLatin1String(StorageLayout::markerName)) {
        relative.truncate(qMax(relative.lastIndexOf(QLatin1Char('/')), 0));
        reason = folderNotMadeReason(reason);
        if (relative.isEmpty())
            return {place, QString(), reason};
    }
    const qsizetype slash = relative.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {relative, place, reason};
    return {relative.mid(slash + 1), relative.left(slash), reason};
}

} // namespace

CloudTreeCopy::CloudTreeCopy(FirebaseStorageClient &storage, QString cacheDir)
    : m_storage(storage)
    , m_cacheDir(std::move(cacheDir))
{
}

QCoro::Task<> CloudTreeCopy::syncCloudTreeToDesktop(StorageSite site, QString target)
{
    if (!QDir::isAbsolutePath(target))
        throw AppException(QStringLiteral("The target folder must be an absolute path"));
    const QString place = QFileInfo(target).fileName();
    if (site.backend == StorageBackend::device) {
        const QString root = site.requireDeviceRoot();
        checkDeviceTarget(root, target);
        co_await ensureDirectory(target);
        try {
            co_await _copyDirRecursively(root, target);
        } catch (const DeviceTree::CopyFailure &failure) {
            // Below the root every path starts with the doctor id.
            const QString relative = failure.relative();
            const qsizetype slash = relative.indexOf(QLatin1Char('/'));
            const FileFailure item = missedItem(slash < 0 ? relative : relative.mid(slash + 1), failure.reason(), place);
            throw AppException(QStringLiteral("Sync incomplete: the copy stopped at %1").arg(fileFailureText({item})));
        }
    } else {
        FirebaseStorageClient &storage = m_storage;
        const QString doctorFolder = QString::number(signedInDoctorId());
        co_await ensureDirectory(target);
        // The doctor root's own marker is not copied, only the record folders.
        const StorageListing records = co_await storage.list(doctorFolder);
        Plan plan;
        for (const QString &record : records.prefixes)
            co_await _downloadFolderRec(storage, record, target, plan);
        const Missed missed = co_await downloadPlanned(storage, plan);
        if (!missed.isEmpty()) {
            // Named by record folder, not by the doctor id that begins every path.
            QList<FileFailure> items;
            for (const MissedItem &item : missed)
                items.append(missedItem(item.path.mid(doctorFolder.size() + 1), item.reason, place));
            throw AppException(QStringLiteral("Sync incomplete: %1 not copied: %2")
                                   .arg(countText(missed.size(), QStringLiteral("item"), QStringLiteral("items")),
                                        fileFailureText(items)));
        }
    }
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Sync completed to: %1").arg(target));
}

QCoro::Task<> CloudTreeCopy::_downloadFolderRec(FirebaseStorageClient &storage, QString folder, QString parent,
                                                Plan &plan, QString localName)
{
    // A folder name from the cloud must stay one level below `parent`.
    const QString name = localName.isEmpty() ? pathText::lastSegment(folder) : localName;
    try {
        StoragePathGuard::checkName(name);
    } catch (const AppException &refused) {
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Failed to download %1: %2")
                                                          .arg(folder, refused.text()));
        plan.append(Step{folder + QLatin1Char('/'), QString(), refused.message()});
        co_return;
    }
    try {
        const StorageListing listing = co_await storage.list(folder);
        const QString directory = StorageLayout::joinLocal({parent, name});
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Creating directory: %1").arg(directory));
        co_await ensureDirectory(directory);
        for (const QString &object : listing.items)
            plan.append(Step{object, directory, QString()});
        for (const QString &prefix : listing.prefixes)
            co_await _downloadFolderRec(storage, prefix, directory, plan);
    } catch (...) {
        logCaughtFailure(QStringLiteral("_downloadFolderRec error for %1").arg(folder));
        throw;
    }
}

QCoro::Task<CloudTreeCopy::Missed> CloudTreeCopy::downloadPlanned(FirebaseStorageClient &storage, Plan plan)
{
    std::vector<Outcome> outcomes(size_t(plan.size()));
    const std::function<QCoro::Task<>(qsizetype)> downloadOne = [&](qsizetype index) {
        return downloadObject(storage, plan[index], outcomes[size_t(index)]);
    };
    co_await forEachInParallel(plan.size(), storage.requestsInFlight(), downloadOne);
    Missed missed;
    for (qsizetype index = 0; index < plan.size(); ++index) {
        const QString &failure = outcomes[size_t(index)].failure;
        if (!failure.isEmpty())
            missed.append(MissedItem{plan[index].path, failure});
    }
    co_return missed;
}

QCoro::Task<> CloudTreeCopy::downloadObject(FirebaseStorageClient &storage, Step step, Outcome &outcome)
{
    // A folder the walk refused is missed without a request.
    if (step.directory.isEmpty()) {
        outcome.failure = step.refusal;
        co_return;
    }
    const QString &object = step.path;
    const QString name = pathText::lastSegment(object);
    try {
        StoragePathGuard::checkName(name);
        // Streamed without a size limit; an empty object (a record marker)
        // arrives as an empty file. The stored size tells a body cut short
        // that came without a length.
        const QString file = StorageLayout::joinLocal({step.directory, name});
        const StorageObjectMetadata stored = co_await storage.getMetadata(object);
        const FirebaseStorageClient::Progress noProgress;
        co_await storage.downloadToFile(object, file, noProgress, nullptr, stored.size);
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Downloaded: %1").arg(name));
    } catch (...) {
        logCaughtFailure(QStringLiteral("Failed to download %1").arg(object));
        outcome.failure = failureReason(std::current_exception());
    }
}

QCoro::Task<> CloudTreeCopy::_copyDirRecursively(QString source, QString target)
{
    auto copy = [source, target] { DeviceTree::_copyFolderRecursiveDevice(source, target); };
    co_await runBlocking(copy);
}

void CloudTreeCopy::checkDeviceTarget(const QString &deviceRoot, const QString &target)
{
    using pathText::RootItself;
    // A file at root/X goes to target/X: that lies in the root when the target
    // is the root or below it, or when the root is target/R and holds R itself
    // (the root <app data>/vandro/42 holds 42, so <app data>/vandro is refused).
    bool overlaps = pathText::resolvesBelow(target, deviceRoot, RootItself::included);
    if (!overlaps && pathText::resolvesBelow(deviceRoot, target, RootItself::included)) {
        const QString root = pathText::resolvedPath(deviceRoot);
        const QString below = QDir(pathText::resolvedPath(target)).relativeFilePath(root);
        overlaps = QFileInfo::exists(StorageLayout::joinLocal({root, below}))
            || QFileInfo(StorageLayout::joinLocal({root, below})).isSymLink();
    }
    if (overlaps)
        throw AppException(QStringLiteral("Cannot copy the device folder into %1: the copy would land inside the "
                                          "device folder itself")
                               .arg(target));
}

QCoro::Task<bool> CloudTreeCopy::downloadFolder(StorageSite site, QString folderPath, QString target,
                                                QString localName, DifferingFilesQuestion ask)
{
    const QString name = pathText::lastSegment(folderPath);
    if (!QDir::isAbsolutePath(target))
        throw AppException(QStringLiteral("The target folder must be an absolute path"));
    StoragePathGuard::checkName(localName);
    const QString destination = StorageLayout::joinLocal({target, localName});
    std::optional<ScratchFolder> scratch;
    QString source;
    FolderMerge::SourceFiles sourceFiles = FolderMerge::SourceFiles::copied;
    if (site.backend == StorageBackend::device) {
        const QString root = site.requireDeviceRoot();
        source = StoragePathGuard::deviceLocation(root, folderPath);
        if (!QFileInfo(source).isDir())
            throw AppException(QStringLiteral("The folder %1 no longer exists").arg(name));
        // A copy into the device tree would land among the doctor's own
        // folders, or inside the folder it copies.
        if (pathText::resolvesBelow(target, root, pathText::RootItself::included))
            throw AppException(QStringLiteral("Cannot download %1 into the app's own storage folder").arg(name));
    } else {
        FirebaseStorageClient &storage = m_storage;
        const StorageListing listing = co_await storage.list(folderPath);
        if (listing.items.isEmpty() && listing.prefixes.isEmpty())
            throw AppException(QStringLiteral("The folder %1 no longer exists").arg(name));
        scratch.emplace(m_cacheDir);
        // The tree has a folder of its own in the scratch folder, whatever
        // its local name.
        const QString downloads = scratch->filePath(QStringLiteral("download"));
        Plan plan;
        co_await _downloadFolderRec(storage, folderPath, downloads, plan, localName);
        const Missed missed = co_await downloadPlanned(storage, plan);
        if (!missed.isEmpty()) {
            // Named as the doctor knows each file: below the folder.
            const QString place = QFileInfo(target).fileName();
            QList<FileFailure> items;
            for (const MissedItem &item : missed)
                items.append(missedItem(item.path.mid(folderPath.size() - name.size()), item.reason, place));
            throw AppException(fileFailureText(items));
        }
        source = StorageLayout::joinLocal({downloads, localName});
        sourceFiles = FolderMerge::SourceFiles::moved;
    }
    auto compare = [source, destination, sourceFiles] { return FolderMerge::compare(source, destination, sourceFiles); };
    const FolderMerge merge = co_await runBlocking(compare);
    DifferingFiles answer = DifferingFiles::replace;
    if (!merge.differing().isEmpty())
        answer = co_await ask(merge.differing());
    if (answer == DifferingFiles::cancel) {
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Folder %1 not downloaded: cancelled")
                                                          .arg(folderPath));
        co_return false;
    }
    const bool replace = answer == DifferingFiles::replace;
    auto write = [merge, replace] { return merge.write(replace); };
    const QList<FileFailure> unwritten = co_await runBlocking(write);
    if (!unwritten.isEmpty())
        throw AppException(fileFailureText(unwritten));
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Folder %1 downloaded to: %2")
                                                      .arg(folderPath, destination));
    co_return true;
}
