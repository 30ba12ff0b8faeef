#pragma once

#include "utils/failure_text.h"

#include <QString>
#include <QStringList>

#include <utility>

// The tree routines of the device backend. Every call blocks: run it on a
// worker (runBlocking). None follows a link: a link is copied as nothing,
// moved or deleted as itself, never as what it points to.
class DeviceTree {
public:
    // A file or folder that a tree copy could not copy, by its path below the
    // copy's source; a folder's reason says it could not be made.
    class CopyFailure : public ExplainedFailure {
    public:
        CopyFailure(const QString &message, QString reason, QString relative)
            : ExplainedFailure(message, std::move(reason))
            , m_relative(std::move(relative))
        {
        }
        const QString &relative() const { return m_relative; }

    private:
        QString m_relative;
    };

    // Creates the directory with its missing parents.
    static void _ensureDir(const QString &directory);
    // Writes an empty ".keep" into the directory when it has none.
    static void _ensureKeep(const QString &directory);

    // Something (also a link) exists at `path`.
    static bool exists(const QString &path);
    // The two paths name the same directory or file (device and inode), as
    // with a change of letter case on a file system that ignores it.
    static bool isSameEntry(const QString &first, const QString &second);
    // The two files hold the same bytes (sizes first, then the bytes).
    static bool sameContent(const QString &first, const QString &second);

    // Copies every folder and regular file under `source` to the same
    // relative path under `target`, each file through a temporary file
    // renamed into place over a file of that name. Links are not copied.
    // Stops at the first file or folder it cannot copy with CopyFailure,
    // at a folder it cannot read with ExplainedFailure.
    static void _copyFolderRecursiveDevice(const QString &source, const QString &target);
    // Deletes the tree when it exists; goes on past entries it cannot delete,
    // then throws AppException naming them (removeTree's items).
    static void _deleteFolderRecursiveDevice(const QString &directory);
    // Deletes the tree when it exists; goes on past entries it cannot
    // delete and returns them, each as an item of the folder (itemOf) with
    // the disk's reason.
    static QList<FileFailure> removeTree(const QString &directory);
    // Moves the existing `source` to `target`. One rename when it can; else
    // (another disk) a copy built in a StagingFolder beside the target, and
    // the source is deleted only when every file arrived; a failed copy
    // removes only the staging folder and keeps the source. A target that
    // exists, also one made while the copy runs, is refused and left as it
    // is, unless it is the same entry or holds the same bytes for every file
    // still at the source (an earlier move that could not remove them all:
    // they are deleted now); the refusal throws AppException(takenText).
    // Returns what of the source arrived but could not be deleted, as
    // removeTree names it.
    static QList<FileFailure> moveFolder(const QString &source, const QString &target, const QString &takenText);
};
