#include "controller/tasks/background_task_manager.h"

#include "controller/tasks/progress_pacer.h"
#include "utils/logging.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

VANDRO_LOGGING_CATEGORY(lcTasks, "vandro.tasks")

namespace {

bool isActive(const BackgroundTask &task)
{
    return task.status == TaskStatus::pending || task.status == TaskStatus::inProgress;
}

bool isFinished(const BackgroundTask &task)
{
    return task.status == TaskStatus::completed || task.status == TaskStatus::failed;
}

// The newest figures of one copy on their way to the UI thread. One call is
// queued at a time and the pacer spaces the deliveries, so listeners hear of
// a copy at most about 30 times a second, always with its latest figures.
class ProgressMailbox {
public:
    // Stores `progress`; true when the caller must queue a call to take it.
    bool put(const TaskProgress &progress)
    {
        const std::lock_guard lock(m_mutex);
        m_latest = progress;
        return !std::exchange(m_queued, true);
    }
    TaskProgress take()
    {
        const std::lock_guard lock(m_mutex);
        m_queued = false;
        return m_latest;
    }

    // Used on the UI thread only.
    ProgressPacer pacer;

private:
    std::mutex m_mutex;
    TaskProgress m_latest;
    bool m_queued = false;
};

// On the UI thread: hands the newest figures to `apply` now, or once the
// pacer allows; `context` ends a pending delivery when it goes.
void deliverPaced(QObject *context, const std::shared_ptr<ProgressMailbox> &mailbox,
                  const std::function<void(const TaskProgress &)> &apply)
{
    const auto deliver = [mailbox, apply] {
        mailbox->pacer.delivered(ProgressPacer::Clock::now());
        apply(mailbox->take());
    };
    const std::chrono::milliseconds wait = mailbox->pacer.delayAt(ProgressPacer::Clock::now());
    if (wait.count() == 0)
        deliver();
    else
        QTimer::singleShot(wait, context, deliver);
}

} // namespace

BackgroundTaskManager::BackgroundTaskManager(QObject *parent)
    : BackgroundTaskManager(TaskFileCopy::ChunkHook(), parent)
{
}

BackgroundTaskManager::BackgroundTaskManager(TaskFileCopy::ChunkHook hook, QObject *parent)
    : ChangeNotifier(parent)
    , m_hook(std::move(hook))
{
    m_pool.setMaxThreadCount(maxRunning);
}

BackgroundTaskManager::~BackgroundTaskManager()
{
    m_stop = true;
    m_pool.waitForDone();
}

void BackgroundTaskManager::addUploadTasks(const QString &destinationFolder, const QStringList &sourcePaths)
{
    addTasks(TaskType::upload, destinationFolder, sourcePaths);
}

void BackgroundTaskManager::addDownloadTasks(const QString &destinationFolder, const QStringList &sourcePaths)
{
    addTasks(TaskType::download, destinationFolder, sourcePaths);
}

void BackgroundTaskManager::addTasks(TaskType type, const QString &destinationFolder, const QStringList &sourcePaths)
{
    // One time for the batch: jobs queued together carry the same stamp.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const QString &source : sourcePaths) {
        auto job = std::make_shared<Job>();
        job->task = BackgroundTask::create(type, source, destinationFolder, now);
        m_tasks.prepend(job);
    }
    notifyListeners();
    _processQueue();
}

void BackgroundTaskManager::retryTask(const QString &id)
{
    for (const JobPointer &job : std::as_const(m_tasks)) {
        // Only a failed job is retried: restarting a running one would copy
        // onto the same destination twice at once.
        if (job->task.id != id || job->task.status != TaskStatus::failed)
            continue;
        ++job->attempt;
        job->task.status = TaskStatus::pending;
        job->task.progress = 0;
        job->task.error.reset();
        job->task.transferredBytes = 0;
        notifyListeners();
        _processQueue();
        return;
    }
}

void BackgroundTaskManager::clearCompleted()
{
    m_tasks.removeIf([](const JobPointer &job) { return isFinished(job->task); });
    notifyListeners();
}

template<class Keep>
QList<BackgroundTask> BackgroundTaskManager::select(Keep keep) const
{
    QList<BackgroundTask> selected;
    for (const JobPointer &job : m_tasks) {
        if (keep(job->task))
            selected.append(job->task);
    }
    return selected;
}

QList<BackgroundTask> BackgroundTaskManager::tasks() const
{
    return select([](const BackgroundTask &) { return true; });
}

QList<BackgroundTask> BackgroundTaskManager::activeTasks() const
{
    return select(isActive);
}

QList<BackgroundTask> BackgroundTaskManager::completedTasks() const
{
    return select([](const BackgroundTask &task) { return task.status == TaskStatus::completed; });
}

QList<BackgroundTask> BackgroundTaskManager::failedTasks() const
{
    return select([](const BackgroundTask &task) { return task.status == TaskStatus::failed; });
}

int BackgroundTaskManager::activeCount() const
{
    return int(std::count_if(m_tasks.begin(), m_tasks.end(), [](const JobPointer &job) { return isActive(job->task); }));
}

bool BackgroundTaskManager::hasActiveTasks() const
{
    return activeCount() > 0;
}

double BackgroundTaskManager::overallProgress() const
{
    if (m_tasks.isEmpty())
        return 0;
    double sum = 0;
    int active = 0;
    for (const JobPointer &job : m_tasks) {
        if (isActive(job->task)) {
            sum += job->task.progress;
            ++active;
        }
    }
    return active == 0 ? 1 : sum / active;
}

void BackgroundTaskManager::_processQueue()
{
    QList<JobPointer> pending;
    for (const JobPointer &job : std::as_const(m_tasks)) {
        if (job->task.status == TaskStatus::pending)
            pending.append(job);
    }
    for (const JobPointer &job : std::as_const(pending)) {
        if (m_running >= maxRunning)
            return;
        ++m_running;
        _executeTask(job);
    }
}

void BackgroundTaskManager::_executeTask(const JobPointer &job)
{
    const int attempt = ++job->attempt;
    job->task.status = TaskStatus::inProgress;
    notifyListeners();

    const QString source = job->task.sourcePath;
    const QString destination = job->task.destinationPath;
    // The copy runs on a pool thread; what it learns comes back to this
    // thread through queued calls, which die with this object.
    m_pool.start([this, job, attempt, source, destination] {
        const auto mailbox = std::make_shared<ProgressMailbox>();
        const auto report = [this, job, attempt, mailbox](const TaskProgress &progress) {
            if (!mailbox->put(progress))
                return;
            QMetaObject::invokeMethod(
                this,
                [this, job, attempt, mailbox] {
                    deliverPaced(this, mailbox,
                                 [this, job, attempt](const TaskProgress &latest) { applyProgress(job, attempt, latest); });
                },
                Qt::QueuedConnection);
        };
        BackgroundTaskCopier::Outcome outcome;
        try {
            BackgroundTaskCopier copier(m_hook, m_stop, report);
            outcome = copier.run(source, destination);
        } catch (const std::exception &failure) {
            // Out of memory, say: the job fails and the next one starts.
            outcome.error = QStringLiteral("Copy failed: ") + QString::fromLocal8Bit(failure.what());
        }
        QMetaObject::invokeMethod(
            this, [this, job, attempt, outcome] { finishTask(job, attempt, outcome); }, Qt::QueuedConnection);
    });
}

void BackgroundTaskManager::applyProgress(const JobPointer &job, int attempt, const TaskProgress &progress)
{
    // Paced figures may arrive after the copy ended.
    if (attempt != job->attempt || job->task.status != TaskStatus::inProgress)
        return;
    job->task.totalBytes = progress.totalBytes;
    job->task.transferredBytes = progress.transferredBytes;
    job->task.progress = progress.progress;
    notifyListeners();
}

void BackgroundTaskManager::finishTask(const JobPointer &job, int attempt, const BackgroundTaskCopier::Outcome &outcome)
{
    --m_running;
    if (attempt == job->attempt) {
        BackgroundTask &task = job->task;
        task.totalBytes = outcome.progress.totalBytes;
        task.transferredBytes = outcome.progress.transferredBytes;
        if (outcome.error.isEmpty()) {
            task.status = TaskStatus::completed;
            task.progress = 1;
        } else {
            task.status = TaskStatus::failed;
            task.progress = outcome.progress.progress;
            task.error = outcome.error;
        }
        qCDebug(lcTasks) << taskTypeText(task.type) << task.name << taskStatusText(task.status)
                         << task.error.value_or(QString());
    }
    notifyListeners();
    _processQueue();
}
