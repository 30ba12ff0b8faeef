#pragma once

#include <QString>
#include <QStringList>

// A folder tree on this disk on its way into a local folder that may already
// hold part of it. Comparing sorts the files into new ones, ones whose bytes
// the local folder already has (left as they are, never rewritten) and ones
// it holds with other bytes (the user's own changes, say), and refuses an
// entry of the local folder that stands where the tree has an item of the
// other kind; writing then creates the folders and writes the new files
// and, when asked, the differing ones, each through a temporary file
// renamed into place. Nothing is written before write(). Every call blocks:
// run it on a worker.
class FolderMerge {
public:
    // What becomes of the tree's files as they are written.
    enum class SourceFiles { copied, moved };

    // Throws AppException when the tree cannot be read or something is in
    // the way.
    static FolderMerge compare(const QString &source, const QString &destination, SourceFiles sourceFiles);

    // Files the local folder holds with other bytes, by their path below it.
    const QStringList &differing() const { return m_differing; }

    // Throws AppException naming the file it could not write; what was
    // written before stays, whole.
    void write(bool replaceDiffering) const;

private:
    QString m_source;
    QString m_destination;
    SourceFiles m_sourceFiles = SourceFiles::copied;
    // Paths below the source, each folder before what it holds.
    QStringList m_folders;
    QStringList m_newFiles;
    QStringList m_differing;
};
