#pragma once

#include "controller/local_file_copy.h"

#include <QString>

#include <atomic>
#include <filesystem>
#include <functional>

// One file of a copy job, copied by LocalFileCopy on the calling thread
// (never the UI thread), with the job's read hook and stop flag. A failed or
// stopped copy leaves an existing destination as it was; a destination that
// is the source itself counts as copied.
class TaskFileCopy {
public:
    // A hook sees every read, so a copy it watches moves chunkSize bytes at a
    // time and can be held or failed at any multiple of it; one without a
    // hook moves LocalFileCopy::chunkSize.
    static constexpr qint64 chunkSize = 65536;
    using ChunkHook = LocalFileCopy::BeforeRead;
    using Progress = LocalFileCopy::Progress;

    TaskFileCopy(const ChunkHook &hook, const std::atomic_bool &stop);

    // Empty on success, otherwise the failure's text. `progress` may be
    // empty. `inStagingFolder`: as LocalFileCopy::Watch says.
    QString copy(const std::filesystem::path &source, const std::filesystem::path &destination,
                 const Progress &progress, bool inStagingFolder = false) const;

private:
    const ChunkHook &m_hook;
    const std::atomic_bool &m_stop;
};
