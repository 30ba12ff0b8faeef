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
    // Renames the file into place. `durable` also brings the bytes and the
    // folder entry to the disk (a copy whose source is about to be deleted,
    // a document saved for good): an earlier file of that name is replaced
    // only once the new bytes are on the disk; a new file is synced once,
    // after its rename.
    // Throws AppException: before the rename the destination is untouched;
    // a failed flush after it leaves the file in place.
    void commit(bool durable);

private:
    // Renames a file that has no namesake into place and syncs it; false
    // when the destination is taken, or the file system cannot tell.
    bool placeNewFileDurably(const QString &folder);

    QString m_destination;
    QString m_temporary;
    int m_fd = -1;
};
