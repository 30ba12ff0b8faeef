/*
 * Builds the entries of a test tree inside a QTemporaryDir, resolving each relative path against
 * it and creating missing parent folders first. lock sets the Linux immutable flag through ioctl
 * and records the path. The destructor clears the flag on each recorded path so the temporary
 * folder can be removed. Write and link failures are not reported, and the absolute path is
 * returned either way.
 */
#include "localpages/local_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    // Reads the current flags first, so that only the immutable bit changes and the other flags
    // stay as they were.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

LocalTree::LocalTree() = default;

LocalTree::~LocalTree()
{
    for (const QString &path : std::as_const(m_locked))
        setImmutable(path, false);
}

QString LocalTree::path(const QString &relative) const
{
    return m_dir.filePath(relative);
}

QString LocalTree::folder(const QString &relative)
{
    QDir().mkpath(path(relative));
    return path(relative);
}

QString LocalTree::file(const QString &relative, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile out(path(relative));
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    return path(relative);
}

QString LocalTree::link(const QString &relative, const QString &target)
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile::link(target, path(relative));
    return path(relative);
}

void LocalTree::touch(const QString &relative, const QDateTime &when)
{
    const qint64 ms = when.toMSecsSinceEpoch();
    // Splits milliseconds into seconds and nanoseconds; for example, 1500 ms gives {1, 500000000}.
    const timespec stamp{ms / 1000, (ms % 1000) * 1000000};
    // The same stamp is used for both the access and the modification time.
    const timespec times[2] = {stamp, stamp};
    ::utimensat(AT_FDCWD, QFile::encodeName(path(relative)).constData(), times, 0);
}

bool LocalTree::lock(const QString &relative)
{
    if (!setImmutable(path(relative), true))
        return false;
    // A path is recorded only when the flag was set, so the destructor never clears a flag it did
    // not set.
    m_locked.append(path(relative));
    return true;
}
