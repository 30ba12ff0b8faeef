// The cloud tree copy (sync to a local folder) of 2,000 small objects from
// the fake cloud store, with a latency added to every request so the round
// trips cost what they cost over a network: 20 record folders, each with its
// marker and a sub-folder holding its marker and 98 files. The same copy
// with one request in flight runs over a fifth of the tree (another doctor's
// tree of the same shape), and the two rates of objects per second give the
// speedup. The store runs in a child process, so the peak memory measured is
// the client's alone.
//
//   tree_copy_bench [--records <count>] [--files <per record>] [--bytes <per file>] [--latency-ms <ms>]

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

// The doctor whose smaller tree is copied one request at a time.
constexpr int sequentialDoctor = 43;
constexpr int sequentialShare = 5;

struct Shape {
    int records = 20;
    int files = 98;
    int bytes = 2048;
    int latencyMs = 20;

    int objects(int recordCount) const { return recordCount * (files + 2); }
    int sequentialRecords() const { return qMax(1, records / sequentialShare); }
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
        else if (option == "--latency-ms")
            shape.latencyMs = value;
    }
    return shape;
}

void putDoctorTree(FakeStorageServer &storage, const Shape &shape, int doctor, int records)
{
    const std::string content(size_t(shape.bytes), 'd');
    const std::string root = std::to_string(doctor);
    storage.putObject(root + "/.keep", "");
    for (int r = 0; r < records; ++r) {
        const std::string record = root + "/Record" + std::to_string(r);
        storage.putObject(record + "/.keep", "");
        storage.putObject(record + "/Scans/.keep", std::string(1, '\0'), "text/plain");
        for (int f = 0; f < shape.files; ++f)
            storage.putObject(record + "/Scans/file" + std::to_string(f) + ".txt", content, "text/plain");
    }
}

// The child: the store with doctor 42's tree and the smaller tree of the
// sequential run. Prints its port, then serves until its parent closes the pipe.
[[noreturn]] void serve(const Shape &shape, FILE *commands, FILE *answers)
{
    FakeStorageServer storage(bucket);
    putDoctorTree(storage, shape, 42, shape.records);
    putDoctorTree(storage, shape, sequentialDoctor, shape.sequentialRecords());
    FakeFault latency;
    latency.delayMs = shape.latencyMs;
    storage.addFault(latency);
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

struct Run {
    bool failed = true;
    int arrived = 0;
    double seconds = 0;
};

Run copyTree(DriveProvider &drive, int doctor)
{
    prefs().setInt(QStringLiteral("doctorId"), doctor);
    QTemporaryDir target;
    Run run;
    QElapsedTimer timer;
    timer.start();
    run.failed = bool(exceptionOf(drive.syncCloudTreeToDesktop(target.path())));
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.arrived = filesUnder(target.path());
    return run;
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

    const double rssBefore = peakRssMib();
    const Run parallel = copyTree(drive, 42);
    const double rssAfter = peakRssMib();
    rig.storage.setRequestsInFlight(1);
    const Run sequential = copyTree(drive, sequentialDoctor);
    store.stop();

    // The doctor root's own marker is not copied.
    const int expected = shape.objects(shape.records);
    const int expectedSequential = shape.objects(shape.sequentialRecords());
    const double rate = expected / parallel.seconds;
    const double sequentialRate = expectedSequential / sequential.seconds;
    std::printf("objects: %d (%d records; %d x %d B files, %d markers), %d ms added to every request\n", expected,
                shape.records, shape.records * shape.files, shape.bytes, shape.records * 2, shape.latencyMs);
    std::printf("outcome: %s, one request in flight: %s\n", parallel.failed ? "failed" : "copied",
                sequential.failed ? "failed" : "copied");
    std::printf("files in the target: %d\n", parallel.arrived);
    std::printf("cores: %ld\n", sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("requests in flight: %d\n", FirebaseStorageClient::defaultRequestsInFlight);
    std::printf("wall time: %.2f s\n", parallel.seconds);
    std::printf("objects per second: %.0f\n", rate);
    std::printf("one request in flight: %d objects in %.2f s, %.0f objects per second\n", expectedSequential,
                sequential.seconds, sequentialRate);
    std::printf("peak memory before: %.1f MiB\n", rssBefore);
    std::printf("peak memory after: %.1f MiB\n", rssAfter);
    std::printf("peak memory growth: %.1f MiB\n", rssAfter - rssBefore);
    std::printf("tree copy speedup=%.2f\n", rate / sequentialRate);
    return parallel.failed || sequential.failed || parallel.arrived != expected || sequential.arrived != expectedSequential
        ? 2
        : 0;
}
