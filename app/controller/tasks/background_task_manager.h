#pragma once

#include "framework/change_notifier.h"
#include "controller/tasks/background_task.h"
#include "controller/tasks/background_task_copier.h"
#include "controller/tasks/task_file_copy.h"

#include <QList>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>

// The local copy jobs, newest first, in memory only. At most three copies
// run at once, each on a worker thread; the job list changes only on the UI
// thread, and listeners hear of every change there.
class BackgroundTaskManager : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr int maxRunning = 3;

    explicit BackgroundTaskManager(QObject *parent = nullptr);
    // `hook` runs on the copying threads before every read of a source file.
    explicit BackgroundTaskManager(TaskFileCopy::ChunkHook hook, QObject *parent = nullptr);
    // Stops the running copies (their temporary files are removed) and waits
    // for them.
    ~BackgroundTaskManager() override;

    // Queues a copy of each source into `destinationFolder`, the last source
    // at the head of the list.
    void addUploadTasks(const QString &destinationFolder, const QStringList &sourcePaths);
    void addDownloadTasks(const QString &destinationFolder, const QStringList &sourcePaths);
    // Queues the first failed job with `id` again; nothing when none has it.
    void retryTask(const QString &id);
    // Removes the completed and failed jobs.
    void clearCompleted();

    QList<BackgroundTask> tasks() const;
    QList<BackgroundTask> activeTasks() const;
    QList<BackgroundTask> completedTasks() const;
    QList<BackgroundTask> failedTasks() const;
    int activeCount() const;
    bool hasActiveTasks() const;
    // 0 without jobs, 1 when none is pending or running, otherwise the mean
    // progress of the pending and running ones.
    double overallProgress() const;

private:
    struct Job {
        BackgroundTask task;
        // Counts the starts and retries, so the outcome of a copy that a
        // retry overtook is dropped.
        int attempt = 0;
    };
    using JobPointer = std::shared_ptr<Job>;

    void addTasks(TaskType type, const QString &destinationFolder, const QStringList &sourcePaths);
    void _processQueue();
    void _executeTask(const JobPointer &job);
    void applyProgress(const JobPointer &job, int attempt, const TaskProgress &progress);
    void finishTask(const JobPointer &job, int attempt, const BackgroundTaskCopier::Outcome &outcome);
    template<class Keep>
    QList<BackgroundTask> select(Keep keep) const;

    QList<JobPointer> m_tasks;
    int m_running = 0;
    const TaskFileCopy::ChunkHook m_hook;
    std::atomic_bool m_stop = false;
    QThreadPool m_pool;
};
