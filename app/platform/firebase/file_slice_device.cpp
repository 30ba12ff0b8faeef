/*
 * Exposes a byte range of a file as a read-only device whose positions count from the start of the
 * range. open checks that the file covers the range and moves to its start; seek and readData
 * translate positions and stop at the range's end.
 */
#include "platform/firebase/file_slice_device.h"

FileSliceDevice::FileSliceDevice(const QString &path, qint64 offset, qint64 length, QObject *parent)
    : QIODevice(parent)
    , m_file(path)
    , m_offset(offset)
    , m_length(length)
{
}

bool FileSliceDevice::open(OpenMode mode)
{
    if ((mode & WriteOnly) || !m_file.open(QIODevice::ReadOnly)) {
        setErrorString(m_file.errorString());
        return false;
    }
    if (m_file.size() < m_offset + m_length || !m_file.seek(m_offset)) {
        setErrorString(QStringLiteral("the file is shorter than expected"));
        m_file.close();
        return false;
    }
    // Unbuffered sends every read straight to readData, so no copy of the chunk builds up in the
    // device.
    return QIODevice::open(mode | Unbuffered);
}

void FileSliceDevice::close()
{
    QIODevice::close();
    m_file.close();
}

bool FileSliceDevice::seek(qint64 position)
{
    if (position < 0 || position > m_length)
        return false;
    // Example: with offset 4096, seek(100) moves the file to 4196.
    return QIODevice::seek(position) && m_file.seek(m_offset + position);
}

bool FileSliceDevice::atEnd() const
{
    return m_file.pos() >= m_offset + m_length;
}

qint64 FileSliceDevice::readData(char *data, qint64 maxSize)
{
    // With offset 4096, length 1000 and the file at 4900, at most 196 bytes are read, whatever
    // maxSize is. At 5096 nothing is left, and 0 marks the end.
    const qint64 wanted = qMin(maxSize, m_offset + m_length - m_file.pos());
    if (wanted <= 0)
        return 0;
    const qint64 read = m_file.read(data, wanted);
    if (read <= 0) {
        // The file shrank while it was being sent.
        setErrorString(QStringLiteral("the file is shorter than expected"));
        return -1;
    }
    return read;
}

qint64 FileSliceDevice::writeData(const char *, qint64)
{
    return -1;
}
