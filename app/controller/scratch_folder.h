#pragma once

#include <QString>
#include <QTemporaryDir>

// A folder of its own for one transfer's unfinished files, under the
// application's cache folder: on disk, where the system's temporary folder
// is often memory. It goes with everything in it when the object does, so a
// transfer leaves nothing behind however it ends.
class ScratchFolder {
public:
    // Throws AppException when the folder cannot be made.
    explicit ScratchFolder(const QString &cacheDir);

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
