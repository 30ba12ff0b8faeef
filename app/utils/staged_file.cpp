#include "utils/staged_file.h"

#include "utils/app_exception.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

AppException cannotWrite(const QString &destination, const QString &reason)
{
    return AppException(QStringLiteral("Cannot write %1: %2").arg(destination, reason));
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Whether a file's own sync also commits a new name it was given, as on the
// journalling file systems whose journal commits every earlier change of
// the file's metadata, the rename included. Elsewhere the folder is synced too.
bool fileSyncCommitsItsName(const QString &folder)
{
    struct statfs system {};
    if (::statfs(QFile::encodeName(folder).constData(), &system) != 0)
        return false;
    switch (system.f_type) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

StagedFile::StagedFile(QString destination)
    : m_destination(std::move(destination))
{
    const QString folder = QFileInfo(m_destination).path();
    // A short name of our own: the destination's name may already be as
    // long as the file system allows.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_temporary = folder + QStringLiteral("/.vandro-%1.part").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                                         QLatin1Char('0'));
        // Created as any new file is (the umask applies), not private like
        // a temporary file.
        m_fd = ::open(QFile::encodeName(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        throw cannotWrite(m_destination, systemError());
}

StagedFile::~StagedFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_temporary).constData());
    }
}

void StagedFile::write(const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw cannotWrite(m_destination, systemError());
        data += written;
        size -= written;
    }
}

void StagedFile::commit(bool durable)
{
    const QString folder = QFileInfo(m_destination).path();
    if (durable && placeNewFileDurably(folder))
        return;
    if (durable && ::fdatasync(m_fd) != 0)
        throw cannotWrite(m_destination, systemError());
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const QString error = systemError();
        ::unlink(QFile::encodeName(m_temporary).constData());
        throw cannotWrite(m_destination, error);
    }
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_destination).constData()) != 0) {
        const QString error = systemError();
        ::unlink(QFile::encodeName(m_temporary).constData());
        throw cannotWrite(m_destination, error);
    }
    if (durable && !syncFolder(folder))
        throw cannotWrite(m_destination, systemError());
}

bool StagedFile::placeNewFileDurably(const QString &folder)
{
    // Nothing is at the destination to lose, so the file takes its name
    // first and one sync then brings its bytes and its name to the disk.
    if (::renameat2(AT_FDCWD, QFile::encodeName(m_temporary).constData(), AT_FDCWD,
                    QFile::encodeName(m_destination).constData(), RENAME_NOREPLACE)
        != 0) {
        if (errno == EEXIST || errno == EINVAL || errno == ENOSYS)
            return false;
        throw cannotWrite(m_destination, systemError());
    }
    const int fd = m_fd;
    m_fd = -1;
    const bool synced = ::fsync(fd) == 0;
    const QString error = synced ? QString() : systemError();
    if (::close(fd) != 0 && synced)
        throw cannotWrite(m_destination, systemError());
    if (!synced)
        throw cannotWrite(m_destination, error);
    if (!fileSyncCommitsItsName(folder) && !syncFolder(folder))
        throw cannotWrite(m_destination, systemError());
    return true;
}
