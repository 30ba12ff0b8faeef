// Runs one batch of copy jobs through BackgroundTaskManager, as the local
// pages queue them, and prints how long the batch took (from the first
// job's start to the last job's end), how often listeners were notified and
// the peak memory, one figure per line. With --cp it runs the standard the
// same way instead: one `cp -r` per source, all started at once, timed from
// the first start to the last end.
//
//   copy_job_bench [--cp] <destination folder> <source> [<source>...]
//
// Each source (file or folder) is one job; the batch starts at once, so up
// to three run side by side. The exit code is 1 when a job (or a cp) failed.

#include "bench_support.h"
#include "controller/tasks/background_task_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QStringList>

#include <cstdio>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

using BenchSupport::peakRssKib;

// One cp per source, started together. (Their peak memory cannot be told
// from here: a child spawned from this process counts this process's pages
// until it runs cp.)
int runCp(const QString &destination, const QStringList &sources)
{
    std::vector<pid_t> children;
    QElapsedTimer clock;
    clock.start();
    for (const QString &source : sources) {
        std::string cp = "cp";
        std::string recursive = "-r";
        std::string from = source.toStdString();
        std::string into = destination.toStdString() + "/";
        char *argv[] = {cp.data(), recursive.data(), from.data(), into.data(), nullptr};
        pid_t child = -1;
        if (posix_spawnp(&child, "cp", nullptr, nullptr, argv, environ) != 0)
            return 1;
        children.push_back(child);
    }
    int failed = 0;
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    std::printf("seconds=%.3f\n", double(clock.nsecsElapsed()) / 1e9);
    return failed > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vandro.*=false"));
    QStringList args = app.arguments().mid(1);
    const bool standard = !args.isEmpty() && args.first() == QStringLiteral("--cp");
    if (standard)
        args.removeFirst();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: copy_job_bench [--cp] <destination folder> <source> [<source>...]\n");
        return 2;
    }
    if (standard)
        return runCp(args.first(), args.mid(1));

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
