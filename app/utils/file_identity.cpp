/*
 * Identifies a path with lstat, so a symbolic link is described itself rather than followed.
 * Returns nothing when lstat fails.
 */
#include "utils/file_identity.h"

#include <QFile>

std::optional<FileIdentity> identityOf(const char *path)
{
    struct stat status {};
    if (::lstat(path, &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> identityOf(const QString &path)
{
    // The path is converted with QFile::encodeName before the call.
    return identityOf(QFile::encodeName(path).constData());
}
