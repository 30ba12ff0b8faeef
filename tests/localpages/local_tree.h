#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary folder tree for the local pages: folders, files, links and
// entries the owner cannot delete.
class LocalTree {
public:
    LocalTree();
    // Lets the undeletable entries go, so the folder can be removed.
    ~LocalTree();

    QString path(const QString &relative) const;
    QString folder(const QString &relative);
    QString file(const QString &relative, const QByteArray &bytes = QByteArrayLiteral("data"));
    // A symbolic link at `relative` pointing at `target` (an absolute path).
    QString link(const QString &relative, const QString &target);
    // Sets the modification time of the entry at `relative`.
    void touch(const QString &relative, const QDateTime &when);
    // Makes the file at `relative` undeletable, also by the superuser.
    // False where the file system or the process cannot.
    bool lock(const QString &relative);

private:
    QTemporaryDir m_dir;
    QStringList m_locked;
};
