// A cloud rename of a record folder holding 1,000 small objects and one
// 200 MiB object, against the fake cloud servers. The servers run in a child
// process, so the peak memory measured is the client's alone. Prints one
// figure per line.
//
//   drive_rename_bench [--small <count>] [--small-bytes <bytes>] [--big-mib <MiB>]

#include "bench_support.h"
#include "support/fake_realtime_database.h"
#include "support/fake_storage_server.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

using namespace BenchSupport;

constexpr int folders = 10;

struct Shape {
    int small = 1000;
    int smallBytes = 1024;
    int bigMib = 200;
};

Shape parse(int argc, char **argv)
{
    Shape shape;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--small")
            shape.small = value;
        else if (option == "--small-bytes")
            shape.smallBytes = value;
        else if (option == "--big-mib")
            shape.bigMib = value;
    }
    return shape;
}

// The child: the fake servers with the record folder 42/Anna. Answers
// "stats" with the figures the parent prints and ends when its commands end.
[[noreturn]] void serve(const Shape &shape, FILE *commands, FILE *answers)
{
    FakeStorageServer storage(bucket);
    FakeRealtimeDatabase database;
    storage.putObject("42/Anna/.keep", "", "application/octet-stream",
                      {{"patient_name", "Anna-7"}, {"disease", "Asthma"}, {"updated_at", "2024-03-05T14:07:09.120"}});
    const std::string content(size_t(shape.smallBytes), 'd');
    for (int i = 0; i < shape.small; ++i) {
        const std::string folder = "42/Anna/folder" + std::to_string(i % folders);
        storage.putObject(folder + "/file" + std::to_string(i) + ".txt", content, "text/plain",
                          {{"originalName", "file" + std::to_string(i) + ".txt"}});
    }
    storage.addSyntheticObject("42/Anna/Scans/video.bin", uint64_t(shape.bigMib) * 1024 * 1024, "video/mp4");
    storage.start();
    database.start();
    std::fprintf(answers, "%d %d\n", storage.port(), database.port());
    std::fflush(answers);

    char line[64];
    while (std::fgets(line, sizeof line, commands)) {
        if (std::strncmp(line, "stats", 5) != 0)
            break;
        size_t byMethod[4] = {0, 0, 0, 0};
        const char *methods[4] = {"GET", "POST", "PATCH", "DELETE"};
        for (const RecordedRequest &request : storage.requests()) {
            for (int m = 0; m < 4; ++m) {
                if (request.method == methods[m])
                    ++byMethod[m];
            }
        }
        size_t atNew = 0;
        size_t atOld = 0;
        bool bigIntact = false;
        for (const auto &[path, object] : storage.tree()) {
            if (path.rfind("42/Bob/", 0) == 0)
                ++atNew;
            if (path.rfind("42/Anna/", 0) == 0)
                ++atOld;
            if (path == "42/Bob/Scans/video.bin")
                bigIntact = object.size == uint64_t(shape.bigMib) * 1024 * 1024
                    && object.bytes == FakeStorageServer::syntheticBytes(0, object.bytes.size());
        }
        std::fprintf(answers, "%zu %zu %zu %zu %zu %zu %zu %d %d\n", storage.requestCount() + database.requestCount(),
                     byMethod[0], byMethod[1], byMethod[2], byMethod[3], atNew, atOld, bigIntact ? 1 : 0,
                     storage.maxInFlight());
        std::fflush(answers);
    }
    std::_Exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    const Shape shape = parse(argc, argv);
    ServerProcess servers;
    if (!servers.start([&shape](FILE *commands, FILE *answers) { serve(shape, commands, answers); }))
        return 1;
    FILE *commands = servers.commands();
    FILE *answers = servers.answers();
    int storagePort = 0;
    int databasePort = 0;
    if (std::fscanf(answers, "%d %d", &storagePort, &databasePort) != 2)
        return 1;

    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vandro.*.debug=false"));
    useDoctorPreferences();

    BenchDrive rig(localOrigin(storagePort), localOrigin(databasePort), unusedOrigin);
    DriveProvider &drive = rig.drive;

    const double rssBefore = peakRssMib();
    QElapsedTimer timer;
    timer.start();
    const std::exception_ptr failure =
        exceptionOf(drive.renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double rssAfter = peakRssMib();

    std::fputs("stats\n", commands);
    std::fflush(commands);
    size_t requests = 0, gets = 0, posts = 0, patches = 0, deletes = 0, atNew = 0, atOld = 0;
    int bigIntact = 0, maxInFlight = 0;
    const int read = std::fscanf(answers, "%zu %zu %zu %zu %zu %zu %zu %d %d", &requests, &gets, &posts, &patches,
                                 &deletes, &atNew, &atOld, &bigIntact, &maxInFlight);
    servers.stop();
    if (read != 9)
        return 1;

    const int objects = shape.small + 2;
    std::printf("objects: %d (%d x %d B, 1 x %d MiB, 1 marker)\n", objects, shape.small, shape.smallBytes, shape.bigMib);
    std::printf("outcome: %s\n", failure ? "failed" : "renamed");
    std::printf("objects at the new path: %zu\n", atNew);
    std::printf("objects left at the old path: %zu\n", atOld);
    std::printf("large object byte-identical: %s\n", bigIntact ? "yes" : "no");
    std::printf("requests: %zu\n", requests);
    std::printf("requests GET: %zu\n", gets);
    std::printf("requests POST: %zu\n", posts);
    std::printf("requests PATCH: %zu\n", patches);
    std::printf("requests DELETE: %zu\n", deletes);
    std::printf("requests per object: %.2f\n", double(requests) / objects);
    std::printf("requests in flight at most: %d\n", maxInFlight);
    std::printf("wall time: %.2f s\n", seconds);
    std::printf("throughput: %.1f MiB/s\n", (shape.bigMib + double(shape.small) * shape.smallBytes / 1048576.0) / seconds);
    std::printf("peak memory before: %.1f MiB\n", rssBefore);
    std::printf("peak memory after: %.1f MiB\n", rssAfter);
    std::printf("peak memory growth: %.1f MiB\n", rssAfter - rssBefore);
    return failure || atNew != size_t(objects) || atOld != 0 || !bigIntact ? 2 : 0;
}
