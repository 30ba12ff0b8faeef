#pragma once

#include "utils/failure_text.h"

#include <QList>
#include <QString>
#include <QStringList>

// A folder tree on this disk on its way into a local folder that may already
// hold part of it. Comparing sorts the files into new ones, ones whose bytes
// the local folder already has (left as they are, never rewritten) and ones
// it holds with other bytes (the user's own changes, say), and refuses an
// entry of the local folder that stands where the tree has an item of the
// other kind; writing then creates the folders and writes the new files
// and, when asked, the differing ones, as LocalFileCopy places files: a new
// file never replaces one made meanwhile, a replaced file keeps its
// permissions and gives way only to bytes on the disk. Nothing is written
// before write(). Every call blocks: run it on a worker.
class FolderMerge {
public:
    // What becomes of the tree's files as they are written.
    enum class SourceFiles { copied, moved };

    // Throws AppException when the tree cannot be read or something is in
    // the way, naming it below the destination as fileFailureText does.
    static FolderMerge compare(const QString &source, const QString &destination, SourceFiles sourceFiles);

    // Files the local folder holds with other bytes, by their path below it,
    // in order.
    const QStringList &differing() const { return m_differing; }

    // Returns the files it left as they were, by their path below the
    // destination, in the destination: a name that a new file took after
    // the comparison, one that the disk gives to a file this merge wrote
    // already (names that differ only in letter case, on a disk that ignores
    // it), and one the disk refused (full, say), with the reason in plain
    // words. Throws AppException naming a folder it could not make or found
    // something in the way of; what was written before stays, whole.
    QList<FileFailure> write(bool replaceDiffering) const;

private:
    // `relative` in the destination; the destination itself (no relative
    // path) in its own folder.
    FileFailure failureOf(const QString &relative, const QString &reason) const;
    QString itemText(const QString &relative, const QString &reason) const;
    // Throws when something other than a folder stands where the tree has
    // the folder `relative` (empty: the destination).
    void checkFolderPlace(const QString &relative) const;
    void makeFolder(const QString &relative) const;

    QString m_source;
    QString m_destination;
    SourceFiles m_sourceFiles = SourceFiles::copied;
    // Paths below the source, each folder before what it holds; the files
    // in order.
    QStringList m_folders;
    QStringList m_newFiles;
    QStringList m_differing;
};
