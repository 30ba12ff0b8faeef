#pragma once

#include <QString>

// A file written under a temporary name beside its destination and renamed
// over it only when complete: a write that fails or is abandoned leaves the
// destination as it was (an earlier good copy included).
class StagedFile {
public:
    // Creates the temporary file in the destination's folder, which must
    // exist. Throws AppException.
    explicit StagedFile(QString destination);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    const QString &destination() const { return m_destination; }
    // Throws AppException.
    void write(const char *data, qint64 size);
    // Renames the file into place. `durable` first flushes the bytes and
    // then the folder entry to the disk, for a copy whose source is about
    // to be deleted. Throws AppException: before the rename the destination
    // is untouched; a failed flush of the folder entry leaves it in place.
    void commit(bool durable);

private:
    QString m_destination;
    QString m_temporary;
    int m_fd = -1;
};
