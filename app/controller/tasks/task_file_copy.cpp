/*
 * Wraps LocalFileCopy for one file of a job, turning its thrown AppException into returned text.
 */
#include "controller/tasks/task_file_copy.h"

#include "controller/device_tree_walker.h"
#include "utils/app_exception.h"

namespace fs = std::filesystem;

TaskFileCopy::TaskFileCopy(const ChunkHook &hook, const std::atomic_bool &stop)
    : m_hook(hook)
    , m_stop(stop)
{
}

QString TaskFileCopy::copy(const fs::path &source, const fs::path &destination, const Progress &progress,
                          bool inStagingFolder) const
{
    LocalFileCopy::Watch watch;
    watch.beforeRead = m_hook;
    watch.progress = progress;
    watch.stop = &m_stop;
    watch.inStagingFolder = inStagingFolder;
    // Without a hook the chunk size stays at LocalFileCopy's own.
    if (m_hook)
        watch.chunkSize = chunkSize;
    try {
        LocalFileCopy::copy(DeviceTreeWalker::text(source), DeviceTreeWalker::text(destination), watch);
    } catch (const AppException &failure) {
        // Only AppException becomes text; any other exception goes on to the caller.
        return failure.message();
    }
    return {};
}
