/*
 * Checks whether a local folder already holds a folder of a given name, and picks the first free
 * numbered variant of that name.
 */
#include "controller/local_folder_names.h"

#include <QDir>
#include <QFileInfo>

bool LocalFolderNames::holdsFolder(const QString &target, const QString &name)
{
    return QFileInfo(QDir(target).filePath(name)).isDir();
}

QString LocalFolderNames::nextFree(const QString &target, const QString &name, const QStringList &reserved)
{
    const QDir dir(target);
    // The search has no upper bound: with "Photos (1)" on disk and "Photos (2)" reserved, it
    // returns "Photos (3)".
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
        const QFileInfo entry(dir.filePath(candidate));
        // A dangling link names an entry too.
        if (!reserved.contains(candidate) && !entry.exists() && !entry.isSymLink())
            return candidate;
    }
}
