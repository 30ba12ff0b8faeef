#pragma once

#include <QString>

#include <atomic>
#include <filesystem>
#include <utility>
#include <vector>

#include <sys/types.h>

// The whole tree under a folder, folders before their contents. Links are
// followed, but never into a folder that is already being walked (a link
// cycle) nor into the folder the copy writes to. Entries that are neither a
// folder nor a regular file (broken links, pipes, sockets) are left out.
class TaskFolderListing {
public:
    struct Entry {
        std::filesystem::path relative;
        bool isFolder = false;
    };
    // A folder's identity on disk.
    using FolderId = std::pair<dev_t, ino_t>;

    TaskFolderListing(const std::atomic_bool &stop, std::vector<FolderId> excluded);

    // Empty on success, otherwise the failure's text.
    QString list(const std::filesystem::path &root);

    const std::vector<Entry> &entries() const { return m_entries; }
    int fileCount() const { return m_fileCount; }

    // Nothing when `path` cannot be examined.
    static bool folderId(const std::filesystem::path &path, FolderId &id);

private:
    QString walk(const std::filesystem::path &root, const std::filesystem::path &relative);

    const std::atomic_bool &m_stop;
    std::vector<FolderId> m_excluded;
    std::vector<FolderId> m_walking;
    std::vector<Entry> m_entries;
    int m_fileCount = 0;
};
