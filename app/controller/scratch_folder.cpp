#include "controller/scratch_folder.h"

#include "utils/app_exception.h"
#include "utils/failure_text.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const QString folderPrefix = QStringLiteral("transfer-");
constexpr const char *lockName = ".lock";

AppException notMade(const QString &reason)
{
    return AppException(QStringLiteral("No folder could be made in the app's cache folder: %1").arg(reason));
}

QString templateIn(const QString &cacheDir)
{
    if (cacheDir.isEmpty())
        throw AppException(QStringLiteral("The application cache folder is unknown"));
    if (!QDir().mkpath(cacheDir))
        throw AppException(
            QStringLiteral("The app's cache folder could not be made: %1").arg(diskFailureReason(errno)));
    return QDir(cacheDir).filePath(folderPrefix + QStringLiteral("XXXXXX"));
}

// The lock of the scratch folder `folder`, taken without waiting: the
// descriptor of its lock file, made when missing. -1 with errno set when it
// cannot be taken; EWOULDBLOCK when another holds it, ENOENT when the folder
// or its lock file has just gone (a sweep removes the lock file last, while
// it holds it).
int takeLock(const fs::path &folder)
{
    const fs::path file = folder / lockName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat status {};
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &status) == 0;
    if (held && status.st_nlink > 0)
        return fd;
    const int error = held ? ENOENT : errno;
    ::close(fd);
    errno = error;
    return -1;
}

// Removes a scratch folder whose lock the caller holds, its lock file last:
// whoever opens that meanwhile finds it held. Goes on past what it cannot
// remove, which a later sweep finds.
void removeLocked(const fs::path &folder)
{
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        if (entries->path().filename() != lockName) {
            std::error_code ignored;
            fs::remove_all(entries->path(), ignored);
        }
    }
    ::unlink((folder / lockName).c_str());
    ::rmdir(folder.c_str());
}

} // namespace

ScratchFolder::ScratchFolder(const QString &cacheDir)
{
    const QByteArray pattern = QFile::encodeName(templateIn(cacheDir));
    // A sweep may take a folder before its lock is taken; it removes it,
    // and another is made.
    for (int attempt = 0; attempt < 16 && m_lock < 0; ++attempt) {
        QByteArray path = pattern;
        if (!::mkdtemp(path.data()))
            throw notMade(diskFailureReason(errno));
        m_lock = takeLock(path.toStdString());
        if (m_lock < 0 && errno != EWOULDBLOCK && errno != ENOENT) {
            const int error = errno;
            ::rmdir(path.constData());
            throw notMade(diskFailureReason(error));
        }
        m_path = QFile::decodeName(path);
    }
    if (m_lock < 0)
        throw notMade(QStringLiteral("it was taken each time"));
}

ScratchFolder::~ScratchFolder()
{
    // Removed while still held, so no sweep takes it meanwhile.
    removeLocked(QFile::encodeName(m_path).toStdString());
    ::close(m_lock);
}

void ScratchFolder::removeStale(const QString &cacheDir)
{
    if (cacheDir.isEmpty())
        return;
    const std::string prefix = QFile::encodeName(folderPrefix).toStdString();
    std::error_code error;
    fs::directory_iterator entries(QFile::encodeName(cacheDir).toStdString(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path &folder = entries->path();
        std::error_code type;
        // A link is never followed out of the cache.
        if (!folder.filename().string().starts_with(prefix) || !entries->is_directory(type) || entries->is_symlink(type))
            continue;
        const int lock = takeLock(folder);
        if (lock < 0)
            continue;
        removeLocked(folder);
        ::close(lock);
    }
}
