/*
 * Implements DeviceTreeWalker's depth-first walk with std::filesystem directory iteration. walk
 * checks the root and resets state, then walkFolder recurses, visiting each folder before its
 * children and stopping at the first visit that returns false, a folder it cannot list, or the
 * stop flag. When links are followed, folder identities (device, inode) are kept on a stack of the
 * folders being walked, so a link back to one of them, or to an excluded folder, is passed over.
 */
#include "controller/device_tree_walker.h"

#include <QFile>

#include <algorithm>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

QString cannotRead(const fs::path &folder, const std::error_code &error)
{
    return QStringLiteral("Cannot read %1: %2").arg(DeviceTreeWalker::text(folder), QString::fromStdString(error.message()));
}

// Whether the entry is a folder, a regular file or neither (`none`). The
// entry's tests read the type the listing gave, so most entries cost no call
// to the file system; only followed links and file systems whose listings
// carry no types are asked.
fs::file_type typeOf(const fs::directory_entry &entry, bool follow)
{
    std::error_code error;
    // When links are skipped, a link, or an entry whose link test fails, counts as neither folder
    // nor file.
    if (!follow && (entry.is_symlink(error) || error))
        return fs::file_type::none;
    if (entry.is_directory(error))
        return fs::file_type::directory;
    // After an error from is_directory the regular-file test is skipped and the entry is left out.
    if (!error && entry.is_regular_file(error))
        return fs::file_type::regular;
    return fs::file_type::none;
}

} // namespace

DeviceTreeWalker::DeviceTreeWalker(Links links)
    : m_links(links)
{
}

QString DeviceTreeWalker::text(const fs::path &path)
{
    // encodeName and decodeName convert by the local 8-bit file name encoding, in both directions.
    return QFile::decodeName(path.c_str());
}

fs::path DeviceTreeWalker::path(const QString &text)
{
    return fs::path(QFile::encodeName(text).toStdString());
}

bool DeviceTreeWalker::folderId(const fs::path &path, FolderId &id)
{
    struct stat st {};
    // stat follows links, so a link to a folder yields the folder's own identity, which is what
    // cycle detection needs.
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

void DeviceTreeWalker::exclude(const fs::path &folder)
{
    FolderId id;
    if (folderId(folder, id))
        m_excluded.push_back(id);
}

QString DeviceTreeWalker::walk(const fs::path &root, const Visit &visit)
{
    std::error_code error;
    // When following, the root may itself be a link to a folder.
    const fs::file_status status = m_links == Links::follow ? fs::status(root, error) : fs::symlink_status(root, error);
    if (!fs::is_directory(status))
        return {};
    // A walk that ended early skips its pops, so the stack is reset for each walk.
    m_walking.clear();
    QString failure;
    walkFolder(root, {}, visit, failure);
    return failure;
}

bool DeviceTreeWalker::walkFolder(const fs::path &root, const fs::path &relative, const Visit &visit, QString &failure)
{
    const fs::path folder = relative.empty() ? root : root / relative;
    const bool follow = m_links == Links::follow;
    FolderId id{};
    if (follow) {
        // A followed folder needs its identity before it is entered; without one the walk breaks
        // off as unreadable.
        if (!folderId(folder, id)) {
            failure = QStringLiteral("Cannot read %1").arg(text(folder));
            return false;
        }
        const auto holds = [&id](const std::vector<FolderId> &ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        // Returns true: a cycle or an excluded folder is skipped silently and the walk goes on
        // with its siblings.
        if (holds(m_walking) || holds(m_excluded))
            return true;
    }
    // The root is never visited; any other folder is visited before what it holds, so a copy can
    // create it first.
    if (!relative.empty() && !visit({folder, relative, true}))
        return false;
    if (follow)
        m_walking.push_back(id);

    std::error_code error;
    fs::directory_iterator entries(folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        // Checked before each entry, so a stop takes effect within one entry of being set.
        if (m_stop && m_stop->load(std::memory_order_relaxed)) {
            failure = QStringLiteral("Copy stopped");
            return false;
        }
        const fs::path child = relative / entries->path().filename();
        const fs::file_type type = typeOf(*entries, follow);
        if (type == fs::file_type::directory) {
            if (!walkFolder(root, child, visit, failure))
                return false;
        } else if (type == fs::file_type::regular) {
            if (!visit({root / child, child, false}))
                return false;
        }
    }
    if (error) {
        failure = cannotRead(folder, error);
        return false;
    }
    // Popped only on success; every early return ends the whole walk anyway.
    if (follow)
        m_walking.pop_back();
    return true;
}
