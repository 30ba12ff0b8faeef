/*
 * Lists a folder tree for a copy job, following links. Each folder is known by device and inode,
 * so one already on the current path or in the excluded list is skipped quietly instead of walked
 * again.
 */
#include "controller/tasks/task_folder_listing.h"

#include "controller/tasks/task_file_copy.h"

#include <algorithm>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

TaskFolderListing::TaskFolderListing(const std::atomic_bool &stop, std::vector<FolderId> excluded)
    : m_stop(stop)
    , m_excluded(std::move(excluded))
{
}

bool TaskFolderListing::folderId(const fs::path &path, FolderId &id)
{
    struct stat st {};
    // stat follows links; a missing path or one that is not a folder gives false and leaves id
    // untouched.
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

QString TaskFolderListing::list(const fs::path &root)
{
    // Reset first, so the same object can list again.
    m_entries.clear();
    m_walking.clear();
    m_fileCount = 0;
    return walk(root, {});
}

QString TaskFolderListing::walk(const fs::path &root, const fs::path &relative)
{
    const fs::path folder = relative.empty() ? root : root / relative;
    FolderId id;
    if (!folderId(folder, id))
        return QStringLiteral("Cannot list ") + TaskFileCopy::text(folder);
    const auto contains = [&id](const std::vector<FolderId> &ids) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // Only folders on the current path block, so a link cycle ends here without an error.
    if (contains(m_walking) || contains(m_excluded))
        return {};
    // The root itself is not an entry.
    if (!relative.empty())
        m_entries.push_back({relative, true});
    m_walking.push_back(id);

    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        // Checked before each entry, so a stop also ends a long listing.
        if (m_stop.load(std::memory_order_relaxed))
            return QStringLiteral("Copy stopped");
        const fs::path child = relative / it->path().filename();
        std::error_code typeError;
        // Follows links; a broken one is neither kind and is left out.
        if (it->is_directory(typeError)) {
            if (QString failure = walk(root, child); !failure.isEmpty())
                return failure;
        } else if (it->is_regular_file(typeError)) {
            m_entries.push_back({child, false});
            ++m_fileCount;
        }
    }
    if (error)
        return QStringLiteral("Cannot list ") + TaskFileCopy::text(folder) + QStringLiteral(": ")
            + QString::fromStdString(error.message());
    // Popped after the children, so a folder reached again through a sibling link is listed again.
    m_walking.pop_back();
    return {};
}
