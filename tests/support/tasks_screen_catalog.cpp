/*
 * Makes three tasks-panel shots: with no jobs, with copies held part-way, and with copies already
 * finished. Each TasksPanelStage owns a temporary folder, a scope that provides its task manager,
 * a CopyGate, and a manager built from the gate's hook. The constructor queues the jobs and waits
 * for them before building a navigator with a blank page and the panel route pushed on top. The
 * destructor opens every hold before the members are destroyed, so held copies can go on.
 */
#include "support/tasks_screen_catalog.h"

#include "support/copy_gate.h"

#include "framework/app_scope.h"
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "controller/tasks/background_task_manager.h"
#include "view/tasks/tasks_panel_dialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr QSize windowSize{1000, 720};
// Sizes below are written in these units: 4 * mib is 4194304 bytes.
constexpr qint64 mib = 1024 * 1024;

enum class Jobs { none, running, finished };

// A page with the tasks panel open over it, and everything the panel shows.
class TasksPanelStage : public QWidget {
public:
    // The manager is provided to the scope before any job is queued or the panel route is pushed.
    TasksPanelStage(Jobs jobs, QWidget *parent)
        : QWidget(parent)
    {
        m_scope.provideUnowned<BackgroundTaskManager>([this] { return &m_manager; });
        if (jobs == Jobs::running)
            queueRunning();
        else if (jobs == Jobs::finished)
            queueFinished();

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *navigator = new Navigator;
        layout->addWidget(navigator);
        auto *page = new QWidget;
        page->setStyleSheet(QStringLiteral("background: white;"));
        (void)navigator->push(new PageRoute(page));
        (void)navigator->push(TasksPanelDialog::route());
    }

    ~TasksPanelStage() override { m_hold.openAll(); }

private:
    // Creates the parent folders and a file of exactly `size` bytes. The path is returned even if
    // the file could not be opened.
    QString source(const QString &name, qint64 size)
    {
        const QString path = m_dir.filePath(QStringLiteral("patient/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.resize(size);
        return path;
    }

    // Three copies held part-way and one waiting behind them.
    void queueRunning()
    {
        const QString mri = source(QStringLiteral("MRI scan, lumbar spine.dcm"), 4 * mib);
        const QString echo = source(QStringLiteral("Echocardiogram.mp4"), 5 * mib / 2);
        const QString blood = source(QStringLiteral("Blood panel.csv"), 300 * 1024);
        const QString letter = source(QStringLiteral("Referral letter.docx"), 80 * 1024);
        // The holds stop the copies at 3 MiB of 4, 1 MiB of 2.5, and at 0. The wait condition
        // therefore expects three waiting copies and 3 + 1 + 0 = 4 MiB transferred in total.
        m_hold.hold(mri, 3 * mib);
        m_hold.hold(echo, mib);
        m_hold.hold(blood, 0);
        m_manager.addUploadTasks(m_dir.filePath(QStringLiteral("upload")), {mri});
        m_manager.addDownloadTasks(m_dir.filePath(QStringLiteral("export")), {letter, blood, echo});
        (void)QTest::qWaitFor([this] { return m_hold.waiting().size() == 3 && transferred() == 4 * mib; }, 5000);
    }

    // Adds up transferredBytes over the manager's active tasks.
    qint64 transferred() const
    {
        qint64 sum = 0;
        for (const BackgroundTask &task : m_manager.activeTasks())
            sum += task.transferredBytes;
        return sum;
    }

    // One copy done and one whose source had gone.
    void queueFinished()
    {
        const QString notes = source(QStringLiteral("Consultation notes.pdf"), 240 * 1024);
        // This path is never created, so that upload finds no source.
        const QString xray = m_dir.filePath(QStringLiteral("patient/Chest X-ray 2023.png"));
        m_manager.addUploadTasks(m_dir.filePath(QStringLiteral("upload")), {notes, xray});
        (void)QTest::qWaitFor([this] { return !m_manager.hasActiveTasks(); }, 5000);
    }

    QTemporaryDir m_dir;
    AppScope m_scope;
    CopyGate m_hold;
    // Declared after m_hold, because it is built from the hook, and destroyed before it.
    BackgroundTaskManager m_manager{m_hold.hook()};
};

} // namespace

QList<ScreenShot> tasksScreenShots()
{
    QList<ScreenShot> shots;
    const std::pair<const char *, Jobs> states[] = {
        {"tasks-panel-empty", Jobs::none},
        {"tasks-panel-running", Jobs::running},
        {"tasks-panel-finished", Jobs::finished},
    };
    for (const auto &[name, jobs] : states) {
        // The value is copied into `shown` so each lambda captures its own value.
        const Jobs shown = jobs;
        shots.append({QString::fromLatin1(name), windowSize,
                      [shown](QWidget *window) { return new TasksPanelStage(shown, window); }});
    }
    return shots;
}
