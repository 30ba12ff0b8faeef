#pragma once

#include "controller/device_tree_walker.h"
#include "controller/tasks/task_file_copy.h"
#include "controller/tasks/task_progress.h"

#include <QString>

#include <atomic>
#include <filesystem>
#include <functional>
#include <vector>

// Runs one job's copy on the calling thread, which is never the UI thread: a
// file in chunks, or a folder tree file by file. A folder copied to a new
// place is built under a hidden name beside it and takes its name once
// everything is in it, so a failed or stopped copy leaves nothing there;
// into a folder that exists the files go one by one, each replacing its
// namesake only when whole. Progress goes to `report`
// when the copy starts and after every chunk of a file job or every file of
// a folder job; the outcome carries the final figures.
class BackgroundTaskCopier {
public:
    struct Outcome {
        // Empty when the copy succeeded.
        QString error;
        TaskProgress progress;
    };
    using Report = std::function<void(const TaskProgress &)>;

    BackgroundTaskCopier(const TaskFileCopy::ChunkHook &hook, const std::atomic_bool &stop, Report report);

    Outcome run(const QString &sourcePath, const QString &destinationPath);

private:
    QString copyFile(const std::filesystem::path &source, const std::filesystem::path &destination, qint64 total);
    QString copyDirectory(const std::filesystem::path &source, const std::filesystem::path &destination);
    // Copies the walked entries under `into`, counting the files as progress.
    QString copyEntries(const std::vector<DeviceTreeWalker::Entry> &entries, const std::filesystem::path &into,
                        bool inStagingFolder);
    void update(const TaskProgress &progress);

    const std::atomic_bool &m_stop;
    TaskFileCopy m_fileCopy;
    Report m_report;
    TaskProgress m_progress;
};
