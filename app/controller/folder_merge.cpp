/*
 * Compares a source tree on disk with a destination folder, then later writes the difference into
 * it. compare walks the source once, checking the place of each folder and sorting each file into
 * new, differing or equal by its bytes. write creates the destination and the recorded folders,
 * then places new files without replacing and, if asked, differing files with replacing. It copies
 * or moves them according to SourceFiles. Per-file failures become FileFailure entries named
 * relative to the destination.
 */
#include "controller/folder_merge.h"

#include "controller/device_tree.h"
#include "controller/device_tree_walker.h"
#include "controller/local_file_copy.h"
#include "utils/app_exception.h"
#include "utils/failure_text.h"
#include "utils/file_identity.h"
#include "utils/path_text.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr auto localPath = &DeviceTreeWalker::path;
constexpr auto text = &DeviceTreeWalker::text;

// symlink_status is used so that a dangling link is not missing and is never taken for a free
// place.
bool isMissing(const fs::path &path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::not_found;
}

const QString inTheWayReason = QStringLiteral("another item of that name is in the way");

// A folder of the tree may go where there is none yet or a folder already
// (also through a link, as the user made it).
bool isFolderPlace(const fs::path &path)
{
    // QFileInfo follows links, so a link to a folder counts as a folder, while any other item that
    // is present refuses the place.
    return isMissing(path) || QFileInfo(text(path)).isDir();
}

} // namespace

FolderMerge FolderMerge::compare(const QString &source, const QString &destination, SourceFiles sourceFiles)
{
    FolderMerge merge;
    merge.m_source = source;
    merge.m_destination = destination;
    merge.m_sourceFiles = sourceFiles;
    const fs::path to = localPath(destination);
    // The destination itself is checked before the walk, so a file standing where the destination
    // folder should go fails at once.
    merge.checkFolderPlace(QString());
    const auto sort = [&merge, &to](const DeviceTreeWalker::Entry &entry) {
        const fs::path place = to / entry.relative;
        const QString relative = text(entry.relative);
        if (entry.isFolder) {
            merge.checkFolderPlace(relative);
            merge.m_folders.append(relative);
        } else if (isMissing(place)) {
            merge.m_newFiles.append(relative);
        } else if (!QFileInfo(text(place)).isFile()) {
            // A folder, or anything else that is not a regular file, standing where the tree has a
            // file stops the comparison and names that entry.
            throw AppException(merge.itemText(relative, inTheWayReason));
        } else if (!DeviceTree::sameContent(text(entry.path), text(place))) {
            merge.m_differing.append(relative);
        }
        return true;
    };
    DeviceTreeWalker walker;
    const QString failure = walker.walk(localPath(source), sort);
    if (!failure.isEmpty())
        throw AppException(failure);
    // Written, and asked about, in an order that does not depend on the disk.
    merge.m_newFiles.sort();
    merge.m_differing.sort();
    return merge;
}

FileFailure FolderMerge::failureOf(const QString &relative, const QString &reason) const
{
    // For the destination itself, say /data/Downloads/Scans, the failure names Scans inside
    // Downloads; for an entry below it, the failure names the entry's relative path inside Scans.
    const QString name = pathText::lastSegment(m_destination);
    if (relative.isEmpty())
        return {name, QFileInfo(QFileInfo(m_destination).path()).fileName(), reason};
    return {relative, name, reason};
}

QString FolderMerge::itemText(const QString &relative, const QString &reason) const
{
    return fileFailureText({failureOf(relative, reason)});
}

void FolderMerge::checkFolderPlace(const QString &relative) const
{
    if (!isFolderPlace(localPath(m_destination) / localPath(relative)))
        throw AppException(itemText(relative, inTheWayReason));
}

void FolderMerge::makeFolder(const QString &relative) const
{
    // Its place may have been taken since the comparison.
    checkFolderPlace(relative);
    std::error_code error;
    fs::create_directories(localPath(m_destination) / localPath(relative), error);
    if (error)
        throw AppException(itemText(relative, folderNotMadeReason(diskFailureReason(error.value()))));
}

QList<FileFailure> FolderMerge::write(bool replaceDiffering) const
{
    using Existing = LocalFileCopy::Existing;
    const fs::path from = localPath(m_source);
    const fs::path to = localPath(m_destination);
    // The destination is made first, then the folders in walk order, each before what it holds, so
    // every file's parent exists when the files are placed.
    makeFolder(QString());
    for (const QString &folder : m_folders)
        makeFolder(folder);
    // The files this merge put in place, by what their names stand for.
    std::map<FileIdentity, QString> written;
    QList<FileFailure> unwritten;
    const auto place = [&](const QString &file, Existing existing) {
        const QString source = text(from / localPath(file));
        const fs::path destination = to / localPath(file);
        // When the place already exists and the disk gives it the identity of a file this run
        // wrote, the name folds onto that earlier file, as on a case-insensitive disk. The earlier
        // file is kept and this one is reported.
        if (const std::optional<FileIdentity> identity = identityOf(destination.c_str())) {
            const auto earlier = written.find(*identity);
            if (earlier != written.end()) {
                unwritten.append(failureOf(file, QStringLiteral("the disk takes that name for \"%1\" of the same "
                                                                "download, which stays as written")
                                                     .arg(pathText::shown(earlier->second))));
                return;
            }
        }
        // A link in the file's place is replaced, never written through.
        std::error_code error;
        if (existing == Existing::replace && fs::is_symlink(fs::symlink_status(destination, error)))
            fs::remove(destination, error);
        try {
            if (m_sourceFiles == SourceFiles::moved) {
                LocalFileCopy::moveInto(source, text(destination), existing);
            } else {
                LocalFileCopy::Watch watch;
                watch.existing = existing;
                LocalFileCopy::copy(source, text(destination), watch);
            }
        } catch (const LocalFileCopy::NameTaken &) {
            unwritten.append(
                failureOf(file, QStringLiteral("a file of that name was made there meanwhile and stays as it is")));
            return;
        } catch (const LocalFileCopy::Failure &failure) {
            unwritten.append(failureOf(file, failure.reason()));
            return;
        }
        // The identity is recorded after the write, so later files whose names the disk folds onto
        // this one are caught by the check above.
        if (const std::optional<FileIdentity> identity = identityOf(destination.c_str()))
            written.emplace(*identity, file);
    };
    // Where nothing was, nothing is replaced; only the files asked about are.
    for (const QString &file : m_newFiles)
        place(file, Existing::keep);
    // Differing files go after all new files, and only when the caller asked for them; otherwise
    // they stay as they were.
    if (replaceDiffering) {
        for (const QString &file : m_differing)
            place(file, Existing::replace);
    }
    return unwritten;
}
