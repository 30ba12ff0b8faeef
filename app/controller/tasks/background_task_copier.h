#pragma once

#include "controller/tasks/task_file_copy.h"
#include "controller/tasks/task_progress.h"

#include <QString>

#include <atomic>
#include <filesystem>
#include <functional>

// Runs one job's copy on the calling thread, which is never the UI thread: a
// file in chunks, or a folder tree file by file. Progress goes to `report`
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
    void update(const TaskProgress &progress);

    const std::atomic_bool &m_stop;
    TaskFileCopy m_fileCopy;
    Report m_report;
    TaskProgress m_progress;
};
