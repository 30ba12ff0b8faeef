#pragma once

#include <QString>

#include <atomic>
#include <filesystem>
#include <functional>

// Copies one regular file in chunks of at most 64 KiB. The bytes go to a
// temporary file beside the destination, which is renamed over it only when
// every byte is written: a failed or stopped copy leaves an existing
// destination as it was and removes the temporary file. A destination that
// is the source itself (same device and inode) counts as copied and is not
// touched. Runs on the calling thread.
class TaskFileCopy {
public:
    static constexpr qint64 chunkSize = 65536;

    // Runs before every read of `sourceFile` (the last one finds its end, so
    // an empty file sees one call at offset 0); a non-empty text fails that
    // read with it. Tests hold copies open and inject read failures here.
    using ChunkHook = std::function<QString(const QString &sourceFile, qint64 offset)>;
    // Receives the bytes written so far, after each chunk; may be empty.
    using Progress = std::function<void(qint64 written)>;

    TaskFileCopy(const ChunkHook &hook, const std::atomic_bool &stop);

    // Empty on success, otherwise the failure's text.
    QString copy(const std::filesystem::path &source, const std::filesystem::path &destination,
                 const Progress &progress) const;

    static QString text(const std::filesystem::path &path);

private:
    const ChunkHook &m_hook;
    const std::atomic_bool &m_stop;
};
