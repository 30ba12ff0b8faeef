#pragma once

#include <QString>

// A file written under a temporary name beside its destination and renamed
// over it only when complete: a write that fails or is abandoned leaves the
// destination as it was (an earlier good copy included). The temporary file
// is made as any new file is (0666 less the umask), so the file in place is
// the user's to hand on.
class StagedFile {
public:
    // Creates the temporary file in the destination's folder, which must
    // exist. Throws AppException.
    explicit StagedFile(QString destination);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    const QString &destination() const { return m_destination; }
    // Where the bytes go until the commit, for a writer that opens the file
    // by its name.
    const QString &temporaryPath() const { return m_temporary; }
    // Throws AppException.
    void write(const char *data, qint64 size);

    // What a commit does with a file that holds the destination's name.
    enum class Namesake {
        replaced,
        // Never replaced, not even one that appears during the commit: a
        // file of the same bytes stands for the staged file (synced in its
        // place when durable); one of other bytes, or anything but a file,
        // fails the commit.
        kept,
    };
    // Renames the file into place. `durable` also brings the bytes and the
    // folder entry to the disk (a copy whose source is about to be deleted,
    // a document saved for good): the bytes are synced before the file
    // takes the name, the folder after. False when a kept namesake stands
    // for the file.
    // Throws AppException: before the rename the destination is untouched
    // (a failed sync of the bytes included); when the folder's sync fails,
    // a name that was free is free again, and a file that replaced a
    // namesake stays in place.
    bool commit(bool durable, Namesake namesake = Namesake::replaced);

private:
    QString m_destination;
    QString m_temporary;
    int m_fd = -1;
};
