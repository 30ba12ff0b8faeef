#pragma once

#include <QString>

#include <optional>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>

// What a name stands for on the disk. A disk that folds case (or a share)
// makes "x.pdf" and "X.pdf" one file: two names, one identity.
using FileIdentity = std::pair<dev_t, ino_t>;

inline FileIdentity identityOf(const struct stat &status)
{
    return FileIdentity(status.st_dev, status.st_ino);
}

// None when nothing is there. The name itself, not where a link at it
// leads: a rename replaces the name.
std::optional<FileIdentity> identityOf(const char *path);
std::optional<FileIdentity> identityOf(const QString &path);
