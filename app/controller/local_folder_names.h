#pragma once

#include <QString>
#include <QStringList>

// Names of the folders a download puts into a local folder of the user's
// choice, which may already hold folders of those names.
class LocalFolderNames {
public:
    // Whether `target` holds a folder named `name`.
    static bool holdsFolder(const QString &target, const QString &name);
    // "<name> (n)" with the smallest n from 1 that names nothing in `target`
    // and is none of `reserved` (names other downloads will take).
    static QString nextFree(const QString &target, const QString &name, const QStringList &reserved);
};
