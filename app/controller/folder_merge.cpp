#include "controller/folder_merge.h"

#include "controller/device_tree.h"
#include "controller/device_tree_walker.h"
#include "controller/local_file_copy.h"
#include "utils/app_exception.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr auto localPath = &DeviceTreeWalker::path;
constexpr auto text = &DeviceTreeWalker::text;

bool isMissing(const fs::path &path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::not_found;
}

[[noreturn]] void inTheWay(const fs::path &path)
{
    throw AppException(QStringLiteral("Cannot write %1: another item of that name is in the way").arg(text(path)));
}

// A folder of the tree may go where there is none yet or a folder already
// (also through a link, as the user made it).
void checkFolderPlace(const fs::path &path)
{
    if (!isMissing(path) && !QFileInfo(text(path)).isDir())
        inTheWay(path);
}

} // namespace

FolderMerge FolderMerge::compare(const QString &source, const QString &destination, SourceFiles sourceFiles)
{
    FolderMerge merge;
    merge.m_source = source;
    merge.m_destination = destination;
    merge.m_sourceFiles = sourceFiles;
    const fs::path to = localPath(destination);
    checkFolderPlace(to);
    const auto sort = [&merge, &to](const DeviceTreeWalker::Entry &entry) {
        const fs::path place = to / entry.relative;
        const QString relative = text(entry.relative);
        if (entry.isFolder) {
            checkFolderPlace(place);
            merge.m_folders.append(relative);
        } else if (isMissing(place)) {
            merge.m_newFiles.append(relative);
        } else if (!QFileInfo(text(place)).isFile()) {
            inTheWay(place);
        } else if (!DeviceTree::sameContent(text(entry.path), text(place))) {
            merge.m_differing.append(relative);
        }
        return true;
    };
    DeviceTreeWalker walker;
    const QString failure = walker.walk(localPath(source), sort);
    if (!failure.isEmpty())
        throw AppException(failure);
    return merge;
}

void FolderMerge::write(bool replaceDiffering) const
{
    DeviceTree::_ensureDir(m_destination);
    const fs::path from = localPath(m_source);
    const fs::path to = localPath(m_destination);
    for (const QString &folder : m_folders)
        DeviceTree::_ensureDir(text(to / localPath(folder)));
    QStringList files = m_newFiles;
    if (replaceDiffering)
        files += m_differing;
    for (const QString &file : files) {
        const QString source = text(from / localPath(file));
        const fs::path place = to / localPath(file);
        // A link in the file's place is replaced, never written through.
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(place, error)))
            fs::remove(place, error);
        if (m_sourceFiles == SourceFiles::moved)
            LocalFileCopy::moveInto(source, text(place));
        else
            LocalFileCopy::copy(source, text(place));
    }
}
