#include "utils/staged_file.h"

#include "utils/app_exception.h"
#include "utils/file_descriptor.h"
#include "utils/file_identity.h"
#include "utils/rename_without_replacing.h"
#include "utils/same_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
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

// Takes `name` back from the file `placed`, never from a file put there
// since: whatever holds the name moves aside to `aside`, and goes back
// unless it is `placed` (should the name be taken once more
// meanwhile, it stays beside it: still there, not lost).
void giveUpName(const QByteArray &name, const QByteArray &aside, const struct stat &placed)
{
    if (!renameWithoutReplacing(name.constData(), aside.constData()))
        return;
    if (identityOf(aside.constData()) == identityOf(placed))
        ::unlink(aside.constData());
    else
        renameWithoutReplacing(aside.constData(), name.constData());
}

// Leaves what holds `name` as it is, standing for the staged file at
// `temporary`: a file (not a link) of the same bytes, brought to the disk in
// its place when `durable`. Throws AppException for anything else.
void standIn(const QString &destination, const QByteArray &name, const QByteArray &temporary, bool durable)
{
    const QString inTheWay = QStringLiteral("another item of that name is in the way and stays as it is");
    // Never blocks on a pipe, never reads through a link.
    const FileDescriptor held(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (held.get() < 0)
        throw cannotWrite(destination, errno == ELOOP ? inTheWay : systemError());
    const FileDescriptor staged(::open(temporary.constData(), O_RDONLY | O_CLOEXEC));
    struct stat heldStatus {};
    struct stat stagedStatus {};
    if (staged.get() < 0 || ::fstat(held.get(), &heldStatus) != 0 || ::fstat(staged.get(), &stagedStatus) != 0)
        throw cannotWrite(destination, systemError());
    if (!S_ISREG(heldStatus.st_mode))
        throw cannotWrite(destination, inTheWay);
    const std::optional<bool> same =
        heldStatus.st_size == stagedStatus.st_size ? sameBytes(held.get(), staged.get()) : std::optional<bool>(false);
    if (!same.has_value())
        throw cannotWrite(destination, systemError());
    if (!*same)
        throw cannotWrite(destination, QStringLiteral("a file of that name with other bytes is there and stays as it is"));
    if (durable && (::fsync(held.get()) != 0 || !syncFolder(QFileInfo(destination).path())))
        throw cannotWrite(destination, systemError());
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

bool StagedFile::commit(bool durable, Namesake namesake)
{
    const QByteArray temporary = QFile::encodeName(m_temporary);
    const QByteArray destination = QFile::encodeName(m_destination);
    // The bytes are on the disk before they take the name, so a sync that
    // fails leaves the name as it was (the destructor takes the file away).
    struct stat staged {};
    if (durable && (::fsync(m_fd) != 0 || ::fstat(m_fd, &staged) != 0))
        throw cannotWrite(m_destination, systemError());
    auto discarded = [&] {
        const QString error = systemError();
        ::unlink(temporary.constData());
        return cannotWrite(m_destination, error);
    };
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        throw discarded();
    // A durable file takes a free name without replacing, so a failure
    // after the rename knows whether the name was anyone's before; a kept
    // namesake is never replaced at all.
    const bool keep = namesake == Namesake::kept;
    const bool tookFreeName = (durable || keep) && renameWithoutReplacing(temporary.constData(), destination.constData());
    // Otherwise the name is taken.
    if ((durable || keep) && !tookFreeName && errno != EEXIST)
        throw discarded();
    if (!tookFreeName && keep) {
        const auto removed = qScopeGuard([&temporary] { ::unlink(temporary.constData()); });
        standIn(m_destination, destination, temporary, durable);
        return false;
    }
    if (!tookFreeName && std::rename(temporary.constData(), destination.constData()) != 0)
        throw discarded();
    if (!durable || syncFolder(QFileInfo(m_destination).path()))
        return true;
    const QString error = systemError();
    // Whether the name reached the disk is not known, and the commit fails:
    // a name nobody held is given up again, so nothing the failure disowns
    // stands under it. A name that may have been another file's stays with
    // the new file, whose bytes are on the disk: that file is gone already.
    if (tookFreeName)
        giveUpName(destination, temporary, staged);
    throw cannotWrite(m_destination, error);
}
