#include "utils/rename_without_replacing.h"

#include "utils/file_identity.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where nothing can refuse to replace: check, then rename.
bool renameIfFree(const char *from, const char *to)
{
    struct stat taken {};
    if (::lstat(to, &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT)
        return false;
    return ::rename(from, to) == 0;
}

bool moveFile(const char *from, const char *to)
{
    if (::link(from, to) != 0) {
        // A file system without hard links, rather than a link that failed.
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
            return renameIfFree(from, to);
        return false;
    }
    // Another program may have put its own file under the old name
    // meanwhile: that one stays. The file has its new name either way, and
    // an old name that cannot be removed only stays beside it.
    const std::optional<FileIdentity> placed = identityOf(to);
    if (placed && identityOf(from) == placed)
        ::unlink(from);
    return true;
}

bool moveFolder(const char *from, const char *to)
{
    // Private until the folder replaces it, which it can only while it
    // stays empty.
    if (::mkdir(to, 0700) != 0)
        return false;
    const std::optional<FileIdentity> made = identityOf(to);
    if (::rename(from, to) == 0)
        return true;
    const int error = errno;
    if (made && identityOf(to) == made)
        ::rmdir(to); // only while empty: what another program put into it stays
    errno = error == ENOTEMPTY ? EEXIST : error;
    return false;
}

} // namespace

bool renameWithoutReplacing(const char *from, const char *to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat moved {};
    if (::lstat(from, &moved) != 0)
        return false;
    return S_ISDIR(moved.st_mode) ? moveFolder(from, to) : moveFile(from, to);
}
