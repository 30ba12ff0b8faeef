#include "controller/local_file_copy.h"

#include "utils/app_exception.h"
#include "utils/failure_text.h"
#include "utils/file_descriptor.h"
#include "utils/file_identity.h"
#include "utils/rename_without_replacing.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Renames the file `from` over `to`, whose permissions it takes, once its
// bytes are on the disk. False with errno set.
bool renameOver(const char *from, const char *to)
{
    const FileDescriptor file(::open(from, O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return false;
    struct stat replaced {};
    if (::stat(to, &replaced) == 0 && S_ISREG(replaced.st_mode))
        (void)::fchmod(file.get(), replaced.st_mode & 07777);
    return ::fsync(file.get()) == 0 && ::rename(from, to) == 0;
}

QString nameTakenText(const QString &destination)
{
    return QStringLiteral("Cannot write %1: a file of that name is there already").arg(destination);
}

// Whether a file without a name can be given one: through its entry under
// /proc/self/fd, which needs no privilege.
bool canNameUnnamedFiles()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// The copy while it is not complete, in the destination's folder, created
// with the default permissions. A new name gets an unnamed file where the
// file system has them (O_TMPFILE), linked to its name once complete: it
// leaves nothing behind, even when the process dies, and costs the folder
// one entry like any new file. A file to replace gets a hidden named one,
// renamed over it, as does a folder whose file system has no unnamed files;
// that one is removed unless it was renamed into place. In a staging folder
// (Place::underItsName) the file is made under its own name, which must be
// free, and removed unless the copy completes.
class PendingFile {
public:
    enum class Place { inFolder, underItsName };

    PendingFile(const fs::path &destination, bool replacing, Place place)
        : m_folder(destination.parent_path())
    {
        if (place == Place::underItsName) {
            m_path = destination;
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            m_error = m_fd < 0 ? errno : 0;
            m_inPlace = true;
            return;
        }
        const fs::path &folder = m_folder;
        if (!replacing && canNameUnnamedFiles()) {
            m_fd = ::open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
            if (m_fd >= 0)
                return;
        }
        for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
            m_path = LocalFileCopy::hiddenPath(folder);
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            m_error = m_fd < 0 ? errno : 0;
            if (m_error != EEXIST)
                break;
        }
    }
    ~PendingFile()
    {
        close();
        if (!m_path.empty() && m_error == 0 && !m_published)
            ::unlink(m_path.c_str());
    }
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    int fd() const { return m_fd; }
    // errno of the failed creation, or 0.
    int error() const { return m_error; }
    // Once the bytes are complete: closes a named file, so a failing write
    // shows before it replaces anything. False with errno set.
    bool finish() { return m_path.empty() || close() == 0; }
    // Then gives the file its name and closes it; a file that took the
    // name meanwhile is replaced only when `mayReplace`. False with errno
    // set (EEXIST for a name kept).
    bool publish(const fs::path &destination, bool mayReplace)
    {
        if (m_inPlace) {
            m_published = true;
            return true;
        }
        if (m_path.empty()) {
            if (!linkUnnamed(destination, mayReplace))
                return false;
            if (m_published) {
                // Linked: the name keeps the bytes only if the file closes well.
                if (close() == 0)
                    return true;
                const int error = errno;
                ::unlink(destination.c_str());
                errno = error;
                return false;
            }
            if (close() != 0)
                return false;
        }
        m_published = mayReplace ? ::rename(m_path.c_str(), destination.c_str()) == 0
                                 : renameWithoutReplacing(m_path.c_str(), destination.c_str());
        return m_published;
    }

private:
    int close()
    {
        const int result = m_fd >= 0 ? ::close(m_fd) : 0;
        m_fd = -1;
        return result;
    }
    // Links the unnamed file to `destination`; when a file took that name
    // meanwhile and may be replaced, to a hidden name instead, so it is
    // replaced like any other.
    bool linkUnnamed(const fs::path &destination, bool mayReplace)
    {
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, destination.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_published = true;
            return true;
        }
        if (errno != EEXIST || !mayReplace)
            return false;
        for (int attempt = 0; attempt < 16; ++attempt) {
            const fs::path hidden = LocalFileCopy::hiddenPath(m_folder);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_path = hidden;
                // The replaced document gives way only to bytes on the disk.
                return ::fsync(m_fd) == 0;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    fs::path m_folder;
    fs::path m_path; // empty while the file has no name
    int m_fd = -1;
    int m_error = 0;
    bool m_published = false;
    bool m_inPlace = false; // written under the destination's own name
};

// Moves up to one chunk from `in` to `out` inside the kernel when the file
// systems allow it, otherwise through a buffer made on first use. The bytes
// moved, 0 at the end, or -1 with errno set.
class ChunkMover {
public:
    // `size`: the source's length as it was when the copy began; 0 when it
    // tells nothing (empty files and files that are not regular).
    ChunkMover(qint64 chunkSize, bool inKernel, qint64 size)
        : m_chunkSize(size_t(qMax<qint64>(1, chunkSize)))
        , m_inKernel(inKernel)
        , m_size(size)
    {
    }

    ssize_t move(int in, int out)
    {
        if (m_inKernel) {
            const ssize_t moved = ::copy_file_range(in, nullptr, out, nullptr, m_chunkSize, 0);
            if (moved > 0) {
                m_moved += moved;
                return moved;
            }
            // The end, where the length said it would be (or past it).
            if (moved == 0 && m_size > 0 && m_moved >= m_size)
                return 0;
            // Not every file system can (EXDEV, EINVAL, EOPNOTSUPP), and some
            // report 0 for files whose size they do not know: read instead.
            if (moved < 0 && errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP && errno != ENOSYS)
                return -1;
            m_inKernel = false;
        }
        if (!m_buffer) {
            m_bufferSize = qMin(m_chunkSize, size_t(LocalFileCopy::bufferSize));
            // Left uninitialised: only what a read fills is ever used.
            m_buffer.reset(new char[m_bufferSize]);
        }
        const ssize_t read = ::read(in, m_buffer.get(), m_bufferSize);
        if (read <= 0)
            return read;
        for (ssize_t written = 0; written < read;) {
            const ssize_t n = ::write(out, m_buffer.get() + written, size_t(read - written));
            if (n < 0)
                return -1;
            written += n;
        }
        return read;
    }

private:
    const size_t m_chunkSize;
    bool m_inKernel;
    const qint64 m_size;
    qint64 m_moved = 0;
    std::unique_ptr<char[]> m_buffer;
    size_t m_bufferSize = 0;
};

} // namespace

void LocalFileCopy::copy(const QString &source, const QString &destination)
{
    copy(source, destination, Watch());
}

void LocalFileCopy::copy(const QString &sourceText, const QString &destinationText, const Watch &watch)
{
    const fs::path source(QFile::encodeName(sourceText).toStdString());
    const fs::path destination(QFile::encodeName(destinationText).toStdString());

    const FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceStat {};
    if (in.get() < 0 || ::fstat(in.get(), &sourceStat) != 0) {
        const int error = errno;
        throw Failure::ofDisk(QStringLiteral("Cannot open ") + sourceText, error);
    }

    // In a staging folder nothing is there to replace.
    const bool mayReplace = watch.existing == Existing::replace;
    struct stat destinationStat {};
    if (!mayReplace && !watch.inStagingFolder && ::lstat(destination.c_str(), &destinationStat) == 0)
        throw NameTaken(nameTakenText(destinationText));
    const bool replacing = mayReplace && !watch.inStagingFolder && ::stat(destination.c_str(), &destinationStat) == 0;
    if (replacing && identityOf(sourceStat) == identityOf(destinationStat))
        return;

    PendingFile pending(destination, replacing,
                        watch.inStagingFolder ? PendingFile::Place::underItsName : PendingFile::Place::inFolder);
    if (pending.error() != 0)
        throw Failure::ofDisk(QStringLiteral("Cannot write into ") + QFile::decodeName(destination.parent_path().c_str()),
                              pending.error());
    // A replaced file keeps its permissions.
    if (replacing && S_ISREG(destinationStat.st_mode))
        (void)::fchmod(pending.fd(), destinationStat.st_mode & 07777);

    ChunkMover mover(watch.chunkSize, watch.inKernel, S_ISREG(sourceStat.st_mode) ? qint64(sourceStat.st_size) : 0);
    qint64 written = 0;
    for (;;) {
        if (watch.stop && watch.stop->load(std::memory_order_relaxed))
            throw Failure(QStringLiteral("Copy stopped"), QStringLiteral("the copy was stopped"));
        if (watch.beforeRead) {
            const QString refusal = watch.beforeRead(sourceText, written);
            if (!refusal.isEmpty())
                throw Failure(QStringLiteral("Cannot read ") + sourceText + QStringLiteral(": ") + refusal, refusal);
        }
        const ssize_t moved = mover.move(in.get(), pending.fd());
        if (moved < 0) {
            const int error = errno;
            throw Failure::ofDisk(QStringLiteral("Cannot copy ") + sourceText + QStringLiteral(" to ") + destinationText,
                                  error);
        }
        if (moved == 0)
            break;
        written += moved;
        if (watch.progress)
            watch.progress(written);
    }
    if (S_ISREG(sourceStat.st_mode) && written != sourceStat.st_size)
        throw Failure(QStringLiteral("Cannot copy ") + sourceText + QStringLiteral(": the file changed while it was copied"),
                      QStringLiteral("it changed while it was copied"));
    // The old document is only replaced by bytes that are on the disk.
    if ((replacing && ::fsync(pending.fd()) != 0) || !pending.finish()) {
        const int error = errno;
        throw Failure::ofDisk(QStringLiteral("Cannot write ") + destinationText, error);
    }
    if (!pending.publish(destination, mayReplace)) {
        const int error = errno;
        if (!mayReplace && error == EEXIST)
            throw NameTaken(nameTakenText(destinationText));
        throw Failure::ofDisk(QStringLiteral("Cannot replace ") + destinationText, error);
    }
}

fs::path LocalFileCopy::hiddenPath(const fs::path &folder)
{
    const quint64 tag = QRandomGenerator::global()->generate64();
    return folder / (".vandro-copy-" + QString::number(tag, 16).toStdString() + ".part");
}

void LocalFileCopy::moveInto(const QString &source, const QString &destination, Existing existing)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    bool moved = renameWithoutReplacing(from.constData(), to.constData());
    if (!moved && errno == EEXIST) {
        if (existing == Existing::keep)
            throw NameTaken(nameTakenText(destination));
        moved = renameOver(from.constData(), to.constData());
    }
    if (moved)
        return;
    const int error = errno;
    if (error != EXDEV)
        throw Failure::ofDisk(QStringLiteral("Cannot write ") + destination, error);
    Watch watch;
    watch.existing = existing;
    copy(source, destination, watch);
    QFile::remove(source);
}
