// Runs one batch of copy jobs through BackgroundTaskManager, as the local
// pages queue them, and prints how long the batch took, how often listeners
// were notified and the peak memory, one figure per line.
//
//   copy_job_bench <destination folder> <source> [<source>...]
//
// Each source (file or folder) is one job; the batch starts at once, so up
// to three run side by side. The exit code is 1 when a job failed.

#include "bench_support.h"
#include "controller/tasks/background_task_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QStringList>

#include <cstdio>

using BenchSupport::peakRssKib;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vandro.*=false"));
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: copy_job_bench <destination folder> <source> [<source>...]\n");
        return 2;
    }

    BackgroundTaskManager manager;
    long notifications = 0;
    QObject::connect(&manager, &ChangeNotifier::changed, &app, [&] {
        ++notifications;
        if (!manager.hasActiveTasks())
            app.quit();
    });

    const long baselineKb = peakRssKib();
    QElapsedTimer clock;
    clock.start();
    manager.addDownloadTasks(args.first(), args.mid(1));
    app.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    std::printf("seconds=%.3f\n", seconds);
    std::printf("notifications=%ld\n", notifications);
    std::printf("notifications_per_second=%.1f\n", seconds > 0 ? double(notifications) / seconds : 0.0);
    std::printf("baseline_rss_kb=%ld\n", baselineKb);
    std::printf("peak_rss_kb=%ld\n", peakRssKib());
    int failed = 0;
    for (const BackgroundTask &task : manager.failedTasks()) {
        std::fprintf(stderr, "failed: %s: %s\n", qPrintable(task.name), qPrintable(task.error.value_or(QString())));
        ++failed;
    }
    return failed > 0 ? 1 : 0;
}
