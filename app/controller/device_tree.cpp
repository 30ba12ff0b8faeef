#include "controller/device_tree.h"

#include "controller/device_tree_walker.h"
#include "controller/drive_logging.h"
#include "controller/local_file_copy.h"
#include "controller/storage_layout.h"
#include "utils/app_exception.h"
#include "utils/count_text.h"
#include "utils/file_descriptor.h"
#include "utils/path_text.h"
#include "utils/rename_without_replacing.h"
#include "utils/same_bytes.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr auto localPath = &DeviceTreeWalker::path;
constexpr auto text = &DeviceTreeWalker::text;

QString errorText(const std::error_code &error)
{
    return QString::fromStdString(error.message());
}

bool entryExists(const fs::path &path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Deletes `path` and, for a directory, everything in it; adds what it could
// not delete to `failures`. A directory whose content stays is not reported
// itself.
void removeEntry(const fs::path &path, QStringList &failures)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found)
        return;
    if (error) {
        failures.append(text(path) + QStringLiteral(" (") + errorText(error) + QLatin1Char(')'));
        return;
    }
    if (fs::is_directory(status)) {
        const qsizetype before = failures.size();
        fs::directory_iterator entries(path, error);
        for (; !error && entries != fs::directory_iterator(); entries.increment(error))
            removeEntry(entries->path(), failures);
        if (error) {
            failures.append(text(path) + QStringLiteral(" (") + errorText(error) + QLatin1Char(')'));
            return;
        }
        if (failures.size() > before)
            return;
    }
    fs::remove(path, error);
    if (error)
        failures.append(text(path) + QStringLiteral(" (") + errorText(error) + QLatin1Char(')'));
}

// Every file under `source` has its bytes at the same place under `target`,
// and there is at least one.
bool holdsCopiesOf(const fs::path &source, const fs::path &target)
{
    bool any = false;
    bool differs = false;
    const auto compare = [&](const DeviceTreeWalker::Entry &entry) {
        if (entry.isFolder)
            return true;
        any = true;
        const fs::path copy = target / entry.relative;
        std::error_code error;
        differs = !fs::is_regular_file(fs::symlink_status(copy, error))
            || !DeviceTree::sameContent(text(entry.path), text(copy));
        return !differs;
    };
    DeviceTreeWalker walker;
    const QString failure = walker.walk(source, compare);
    return any && !differs && failure.isEmpty();
}

} // namespace

void DeviceTree::_ensureDir(const QString &directory)
{
    std::error_code error;
    fs::create_directories(localPath(directory), error);
    if (error)
        throw AppException(QStringLiteral("Cannot create %1: %2").arg(directory, errorText(error)));
}

void DeviceTree::_ensureKeep(const QString &directory)
{
    const QString keep = StorageLayout::joinLocal({directory, QString::fromLatin1(StorageLayout::markerName)});
    if (exists(keep))
        return;
    QFile file(keep);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !exists(keep))
        throw AppException(QStringLiteral("Cannot create %1: %2").arg(keep, file.errorString()));
}

bool DeviceTree::exists(const QString &path)
{
    return entryExists(localPath(path));
}

bool DeviceTree::isSameEntry(const QString &first, const QString &second)
{
    std::error_code error;
    return fs::equivalent(localPath(first), localPath(second), error) && !error;
}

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
    DeviceTreeWalker walker;
    const QString failure = walker.walk(localPath(source), copy);
    if (!failure.isEmpty())
        throw AppException(failure);
}

QStringList DeviceTree::removeTree(const QString &directory)
{
    QStringList failures;
    removeEntry(localPath(directory), failures);
    return failures;
}

void DeviceTree::_deleteFolderRecursiveDevice(const QString &directory)
{
    const QStringList failures = removeTree(directory);
    if (failures.isEmpty())
        return;
    const QString failure = QStringLiteral("Could not delete %1: %2")
                                .arg(countText(failures.size(), QStringLiteral("item"), QStringLiteral("items")),
                                     listedPaths(failures));
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Failed to delete directory %1: %2")
                                                      .arg(directory, failure));
    throw AppException(failure);
}

QStringList DeviceTree::moveFolder(const QString &source, const QString &target, const QString &takenText)
{
    const fs::path from = localPath(source);
    const fs::path to = localPath(target);
    std::error_code error;
    if (entryExists(to)) {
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
        if (!holdsCopiesOf(from, to))
            throw AppException(takenText);
        return removeTree(source);
    }
    _ensureDir(text(to.parent_path()));
    // Never over a folder or file that took the name meanwhile.
    if (renameWithoutReplacing(from.c_str(), to.c_str()))
        return {};
    if (errno == EEXIST)
        throw AppException(takenText);

    try {
        _copyFolderRecursiveDevice(source, target);
    } catch (const AppException &failure) {
        QStringList ignored;
        removeEntry(to, ignored);
        throw AppException(QStringLiteral("Rename incomplete, the folder stays at %1: %2").arg(source, failure.message()));
    }
    return removeTree(source);
}
