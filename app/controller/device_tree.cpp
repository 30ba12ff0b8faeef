/*
 * Implements the device backend's blocking tree routines on std::filesystem and POSIX calls,
 * turning the disk's error codes into FileFailure items and AppException or CopyFailure texts.
 * Copies go through DeviceTreeWalker, which visits each folder before what it holds, with
 * LocalFileCopy writing each file; deleting is a recursion of its own that keeps going past
 * entries it cannot remove and collects them. moveFolder combines the parts: one rename when it
 * can, else a copy built in a StagingFolder and published under the target name, then removeTree
 * of the source. holdsCopiesOf lets a move onto an existing target finish the deletion an earlier
 * move left undone.
 */
#include "controller/device_tree.h"

#include "controller/device_tree_walker.h"
#include "controller/drive_logging.h"
#include "controller/local_file_copy.h"
#include "controller/staging_folder.h"
#include "controller/storage_layout.h"
#include "utils/app_exception.h"
#include "utils/count_text.h"
#include "utils/file_descriptor.h"
#include "utils/path_text.h"
#include "utils/rename_without_replacing.h"
#include "utils/same_bytes.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Short names for the walker's static conversions between Qt text and file system paths, used all
// through this file.
constexpr auto localPath = &DeviceTreeWalker::path;
constexpr auto text = &DeviceTreeWalker::text;

QString errorText(const std::error_code &error)
{
    return QString::fromStdString(error.message());
}

// symlink_status judges a link as itself, so a broken link still exists; a path whose status
// cannot be read counts as missing.
bool entryExists(const fs::path &path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Deletes `path` and, for a directory, everything in it; adds what it could
// not delete to `failures`, as an item of the tree at `root`. A directory
// whose content stays is not reported itself.
void removeEntry(const fs::path &root, const fs::path &path, QList<FileFailure> &failures)
{
    // A folder's marker and metadata file both stand for the folder: it is named once.
    const auto failed = [&](const std::error_code &error) {
        const FileFailure item = itemOf(text(root), text(path), diskFailureReason(error.value()));
        if (!failures.contains(item))
            failures.append(item);
    };
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // Tested before the error: a missing path also reports an error code, and an entry that is
    // already gone is no failure here.
    if (status.type() == fs::file_type::not_found)
        return;
    if (error)
        return failed(error);
    // A link to a folder has type symlink here, so only a real folder is entered; a link is
    // removed as itself.
    if (fs::is_directory(status)) {
        const qsizetype before = failures.size();
        fs::directory_iterator entries(path, error);
        // A listing error ends the loop and is reported against this folder, which then stays.
        for (; !error && entries != fs::directory_iterator(); entries.increment(error))
            removeEntry(root, entries->path(), failures);
        if (error)
            return failed(error);
        // A child that stayed keeps this folder non-empty, so removing it would only fail again;
        // its children already name the failure.
        if (failures.size() > before)
            return;
    }
    fs::remove(path, error);
    if (error)
        failed(error);
}

// The folder at `directory` could not be made, by its own name.
AppException folderNotMade(const QString &directory, int error)
{
    // cleanPath drops a trailing slash so the folder goes by its own name: "/data/42/Scans/" gives
    // "Scans".
    return AppException(fileFailureText({{pathText::lastSegment(QDir::cleanPath(directory)), QString(),
                                          folderNotMadeReason(diskFailureReason(error))}}));
}

// Every file under `source` has its bytes at the same place under `target`,
// and there is at least one.
bool holdsCopiesOf(const fs::path &source, const fs::path &target)
{
    // Both flags are needed because a visit that returns false ends the walk with an empty failure
    // text, the same as a walk that got through.
    bool any = false;
    bool differs = false;
    const auto compare = [&](const DeviceTreeWalker::Entry &entry) {
        if (entry.isFolder)
            return true;
        any = true;
        const fs::path copy = target / entry.relative;
        std::error_code error;
        // The copy must be a regular file, not a link, with the same bytes; the first mismatch
        // ends the walk.
        differs = !fs::is_regular_file(fs::symlink_status(copy, error))
            || !DeviceTree::sameContent(text(entry.path), text(copy));
        return !differs;
    };
    DeviceTreeWalker walker;
    const QString failure = walker.walk(source, compare);
    // A source with no files, only empty folders, or none at all, gives false, so an empty source
    // never lets a move accept a taken target.
    return any && !differs && failure.isEmpty();
}

} // namespace

// create_directories succeeds when the folder is there already; only a real failure throws, naming
// the folder by its last segment.
void DeviceTree::_ensureDir(const QString &directory)
{
    std::error_code error;
    fs::create_directories(localPath(directory), error);
    if (error)
        throw folderNotMade(directory, error.value());
}

void DeviceTree::_ensureKeep(const QString &directory)
{
    const QString keep = StorageLayout::joinLocal({directory, QString::fromLatin1(StorageLayout::markerName)});
    // The exists check spares the open when the marker is there; O_EXCL still guards against one
    // made between the check and the open.
    if (exists(keep))
        return;
    const FileDescriptor file(
        ::open(QFile::encodeName(keep).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    // Without its marker the folder is not one of the doctor's.
    if (file.get() < 0 && errno != EEXIST)
        throw folderNotMade(directory, errno);
}

bool DeviceTree::exists(const QString &path)
{
    return entryExists(localPath(path));
}

// fs::equivalent compares device and inode; an error, such as either path missing, gives false.
bool DeviceTree::isSameEntry(const QString &first, const QString &second)
{
    std::error_code error;
    return fs::equivalent(localPath(first), localPath(second), error) && !error;
}

// Any file that cannot be opened or measured, a size mismatch, or a read failure inside sameBytes
// (nullopt) gives false, so "same" is claimed only after every byte matched.
bool DeviceTree::sameContent(const QString &first, const QString &second)
{
    const FileDescriptor a(::open(QFile::encodeName(first).constData(), O_RDONLY | O_CLOEXEC));
    const FileDescriptor b(::open(QFile::encodeName(second).constData(), O_RDONLY | O_CLOEXEC));
    struct stat aStatus {};
    struct stat bStatus {};
    if (a.get() < 0 || b.get() < 0 || ::fstat(a.get(), &aStatus) != 0 || ::fstat(b.get(), &bStatus) != 0
        || aStatus.st_size != bStatus.st_size)
        return false;
    return sameBytes(a.get(), b.get()).value_or(false);
}

void DeviceTree::_copyFolderRecursiveDevice(const QString &source, const QString &target)
{
    // Made first so a source with nothing in it still yields its target folder.
    _ensureDir(target);
    const fs::path to = localPath(target);
    const auto copy = [&to](const DeviceTreeWalker::Entry &entry) {
        const fs::path destination = to / entry.relative;
        std::error_code error;
        if (entry.isFolder) {
            fs::create_directories(destination, error);
            if (error)
                throw CopyFailure(QStringLiteral("Cannot copy %1: cannot create %2: %3")
                                      .arg(text(entry.path), text(destination), errorText(error)),
                                  folderNotMadeReason(diskFailureReason(error.value())),
                                  text(entry.relative));
            return true;
        }
        // The copy replaces a link in its place, never what the link points to.
        if (fs::is_symlink(fs::symlink_status(destination, error)))
            fs::remove(destination, error);
        try {
            LocalFileCopy::copy(text(entry.path), text(destination));
        } catch (const LocalFileCopy::Failure &failure) {
            throw CopyFailure(QStringLiteral("Cannot copy %1: %2").arg(text(entry.path), failure.message()),
                              failure.reason(), text(entry.relative));
        }
        return true;
    };
    // The default walker skips links, so links under the source are not copied.
    DeviceTreeWalker walker;
    // A visit's CopyFailure propagates out of walk; a non-empty result here means a folder could
    // not be listed.
    const QString failure = walker.walk(localPath(source), copy);
    if (!failure.isEmpty())
        throw ExplainedFailure(failure, QStringLiteral("a folder in it could not be read"));
}

QList<FileFailure> DeviceTree::removeTree(const QString &directory)
{
    QList<FileFailure> failures;
    const fs::path root = localPath(directory);
    // The root is passed as both the tree and the entry so each failure is named below the folder,
    // and the folder itself by its own name.
    removeEntry(root, root, failures);
    return failures;
}

void DeviceTree::_deleteFolderRecursiveDevice(const QString &directory)
{
    const QList<FileFailure> failures = removeTree(directory);
    if (failures.isEmpty())
        return;
    // For example, two undeletable files give "Could not delete 2 items: " followed by both named
    // in their folder.
    const QString failure = QStringLiteral("Could not delete %1: %2")
                                .arg(countText(failures.size(), QStringLiteral("item"), QStringLiteral("items")),
                                     fileFailureText(failures));
    qCDebug(lcDrive).noquote() << QStringLiteral("Failed to delete directory %1: %2")
                                      .arg(pathText::shown(directory), failure);
    throw AppException(failure);
}

QList<FileFailure> DeviceTree::moveFolder(const QString &source, const QString &target, const QString &takenText)
{
    const fs::path from = localPath(source);
    const fs::path to = localPath(target);
    std::error_code error;
    if (entryExists(to)) {
        // Same device and inode under another name, as a change of letter case on a
        // case-insensitive disk.
        if (isSameEntry(source, target)) {
            // One folder under two spellings: only the spelling may change.
            if (from != to) {
                fs::rename(from, to, error);
                if (error)
                    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Kept the spelling of %1: %2")
                                                                      .arg(source, errorText(error)));
            }
            return {};
        }
        // An existing target is taken over only when it holds every file still at the source, as
        // after a move that copied all but could not delete everything.
        if (!holdsCopiesOf(from, to))
            throw AppException(takenText);
        return removeTree(source);
    }
    // The target's parent must exist for the rename and for the staging folder beside it.
    _ensureDir(text(to.parent_path()));
    // Never over a folder or file that took the name meanwhile.
    if (renameWithoutReplacing(from.c_str(), to.c_str()))
        return {};
    // Any other errno, such as the source and target lying on different disks, falls through to
    // the copy.
    if (errno == EEXIST)
        throw AppException(takenText);

    // Another disk: the copy is built under a hidden name beside the new
    // place and takes its name only while that is free, so it never merges
    // into a folder made there meanwhile, and a failed copy removes only
    // itself.
    const auto incomplete = [&source](const QString &relative, const QString &reason) {
        // An empty relative path names the source folder itself.
        const QString path = relative.isEmpty() ? source : StorageLayout::joinLocal({source, relative});
        return AppException(renameIncompleteText({itemOf(source, path, reason)}));
    };
    StagingFolder staging(to);
    if (staging.error() != 0)
        throw incomplete(QString(), folderNotMadeReason(diskFailureReason(staging.error())));
    try {
        _copyFolderRecursiveDevice(source, text(staging.path()));
    } catch (const CopyFailure &failure) {
        // The CopyFailure's relative path becomes an item of the source folder, so the doctor sees
        // which file stopped the move.
        throw incomplete(failure.relative(), failure.reason());
    } catch (const ExplainedFailure &failure) {
        throw incomplete(QString(), failure.reason());
    }
    // publish returns an errno-style code; EEXIST means the name was taken while the copy ran, and
    // the existing target stays untouched.
    if (const int published = staging.publish(); published == EEXIST)
        throw AppException(takenText);
    else if (published != 0)
        throw incomplete(QString(), folderNotMadeReason(diskFailureReason(published)));
    // The copy is in place; what of the source cannot be deleted is returned, not thrown.
    return removeTree(source);
}
