#pragma once

#include <QString>

#include <atomic>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include <sys/types.h>

// Walks a local tree depth first, each folder before what it holds, on the
// calling thread (never the UI thread: it blocks). Only folders and regular
// files are visited; anything else (pipes, sockets, broken links) is left
// out. Links are left out too, unless the walker follows them: it then walks
// into linked folders and takes linked files, but never enters a folder it
// is already inside (a link cycle) nor an excluded one.
class DeviceTreeWalker {
public:
    enum class Links { skip, follow };
    struct Entry {
        std::filesystem::path path;     // the root joined with `relative`
        std::filesystem::path relative; // from the root
        bool isFolder = false;
    };
    // Returns false to end the walk there; may throw, which ends it too.
    using Visit = std::function<bool(const Entry &entry)>;
    // A folder's identity on disk.
    using FolderId = std::pair<dev_t, ino_t>;

    explicit DeviceTreeWalker(Links links = Links::skip);

    // The walk never enters `folder` (when it is a folder now).
    void exclude(const std::filesystem::path &folder);
    // The walk ends with "Copy stopped" once `stop` is set; it must outlive
    // the walker.
    void stopWhen(const std::atomic_bool &stop) { m_stop = &stop; }

    // Visits everything under `root`, not `root` itself; nothing when `root`
    // is not a folder (with Links::skip: not a folder itself). Empty when the
    // walk got through or a visit ended it, otherwise why it broke off.
    QString walk(const std::filesystem::path &root, const Visit &visit);

    // A path between Qt's text and the file system's bytes, both ways.
    static QString text(const std::filesystem::path &path);
    static std::filesystem::path path(const QString &text);

private:
    // False when the walk ends here; `failure` then tells why, if it broke off.
    bool walkFolder(const std::filesystem::path &root, const std::filesystem::path &relative, const Visit &visit,
                    QString &failure);
    static bool folderId(const std::filesystem::path &path, FolderId &id);

    Links m_links;
    const std::atomic_bool *m_stop = nullptr;
    std::vector<FolderId> m_excluded;
    std::vector<FolderId> m_walking;
};
