#pragma once

#include <QFile>
#include <QIODevice>

// A read-only window [offset, offset + length) of a local file, so one
// chunk of an upload is sent from disk without holding it in memory.
class FileSliceDevice : public QIODevice {
public:
    FileSliceDevice(const QString &path, qint64 offset, qint64 length, QObject *parent = nullptr);

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 position) override;
    bool atEnd() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QFile m_file;
    qint64 m_offset;
    qint64 m_length;
};
