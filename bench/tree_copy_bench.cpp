// The cloud tree copy (sync to a local folder) of 5,000 small objects from
// the fake cloud store: 50 record folders, each with its marker and a
// sub-folder holding its marker and 98 files. The store runs in a child
// process, so the peak memory measured is the client's alone.
//
//   tree_copy_bench [--records <count>] [--files <per record>] [--bytes <per file>]

#include "bench_support.h"
#include "support/fake_storage_server.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

using namespace BenchSupport;

struct Shape {
    int records = 50;
    int files = 98;
    int bytes = 2048;

    int objects() const { return records * (files + 2); }
};

Shape parse(int argc, char **argv)
{
    Shape shape;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--records")
            shape.records = value;
        else if (option == "--files")
            shape.files = value;
        else if (option == "--bytes")
            shape.bytes = value;
    }
    return shape;
}

// The child: the store with doctor 42's tree. Prints its port, then serves
// until its parent closes the pipe.
[[noreturn]] void serve(const Shape &shape, FILE *commands, FILE *answers)
{
    FakeStorageServer storage(bucket);
    const std::string content(size_t(shape.bytes), 'd');
    storage.putObject("42/.keep", "");
    for (int r = 0; r < shape.records; ++r) {
        const std::string record = "42/Record" + std::to_string(r);
        storage.putObject(record + "/.keep", "");
        storage.putObject(record + "/Scans/.keep", std::string(1, '\0'), "text/plain");
        for (int f = 0; f < shape.files; ++f)
            storage.putObject(record + "/Scans/file" + std::to_string(f) + ".txt", content, "text/plain");
    }
    storage.start();
    std::fprintf(answers, "%d\n", storage.port());
    std::fflush(answers);
    while (std::fgetc(commands) != EOF) {
    }
    std::_Exit(0);
}

int filesUnder(const QString &directory)
{
    int count = 0;
    QDirIterator files(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        ++count;
    }
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    const Shape shape = parse(argc, argv);
    ServerProcess store;
    if (!store.start([&shape](FILE *commands, FILE *answers) { serve(shape, commands, answers); }))
        return 1;
    int port = 0;
    if (std::fscanf(store.answers(), "%d", &port) != 1)
        return 1;

    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vandro.*.debug=false"));
    useDoctorPreferences();

    QTemporaryDir appData;
    // The database is never contacted by the copy.
    BenchDrive rig(localOrigin(port), unusedOrigin, unusedOrigin, appData.path());
    DriveProvider &drive = rig.drive;

    QTemporaryDir target;
    const double rssBefore = peakRssMib();
    QElapsedTimer timer;
    timer.start();
    const bool failed = bool(exceptionOf(drive.syncCloudTreeToDesktop(target.path())));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double rssAfter = peakRssMib();
    store.stop();

    // The doctor root's own marker is not copied.
    const int expected = shape.objects();
    const int arrived = filesUnder(target.path());
    std::printf("objects: %d (%d records; %d x %d B files, %d markers)\n", expected, shape.records,
                shape.records * shape.files, shape.bytes, shape.records * 2);
    std::printf("outcome: %s\n", failed ? "failed" : "copied");
    std::printf("files in the target: %d\n", arrived);
    std::printf("cores: %ld\n", sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("wall time: %.2f s\n", seconds);
    std::printf("objects per second: %.0f\n", expected / seconds);
    std::printf("peak memory before: %.1f MiB\n", rssBefore);
    std::printf("peak memory after: %.1f MiB\n", rssAfter);
    std::printf("peak memory growth: %.1f MiB\n", rssAfter - rssBefore);
    return failed || arrived != expected ? 2 : 0;
}
