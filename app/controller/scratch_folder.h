#pragma once

#include <QString>

// A folder of its own for one transfer's unfinished files, under the
// application's cache folder: on disk, where the system's temporary folder
// is often memory. It goes with everything in it when the object does, so a
// transfer leaves nothing behind however it ends; what a process that died
// left there goes with removeStale(). A live folder holds a lock on a file
// of its own, which the system lets go when its process ends, so no sweep
// of this or another running instance takes it.
class ScratchFolder {
public:
    // Throws AppException when the folder cannot be made.
    explicit ScratchFolder(const QString &cacheDir);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    QString path() const { return m_path; }
    // `name` is the transfer's own; the folder's lock file is hidden.
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }

    // Removes every scratch folder under `cacheDir` whose lock it can take:
    // those of transfers that ended without their folder's removal. Blocks:
    // run it on a worker.
    static void removeStale(const QString &cacheDir);

private:
    QString m_path;
    int m_lock = -1;
};
