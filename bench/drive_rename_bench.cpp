// A cloud rename of a record folder holding 1,000 small objects and one
// 200 MiB object, against the fake cloud servers. Then, with a latency added
// to every request so the round trips cost what they cost over a network,
// the rename of a record folder of 2,000 small objects, and the same rename
// with one request in flight over a fifth of them: the two rates of objects
// per second give the speedup. The servers run in a child process, so the
// peak memory measured is the client's alone. Prints one figure per line.
//
//   drive_rename_bench [--small <count>] [--small-bytes <bytes>] [--big-mib <MiB>]
//                      [--latency-objects <count>] [--latency-ms <ms>]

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

// The small objects of 42/Anna are spread over this many subfolders by index modulo it, so with
// the default 1,000 objects each of folder0 to folder9 holds 100.
constexpr int folders = 10;
// Objects per folder of the renames over the slow link.
constexpr int latencyFolderObjects = 100;
// The rename with one request in flight moves only latencyObjects divided by this; with the
// default 2,000 that is 400 objects, and the two runs are compared by rate, not by time.
constexpr int sequentialShare = 5;

// The sizes of the run, each one settable from the command line.
struct Shape {
    int small = 1000;
    int smallBytes = 1024;
    int bigMib = 200;
    int latencyObjects = 2000;
    int latencyMs = 20;

    // qMax keeps the count at one or more: with latencyObjects 3, 3 / 5 is 0 and becomes 1, so
    // 42/Dora then holds its marker alone.
    int sequentialObjects() const { return qMax(1, latencyObjects / sequentialShare); }
};

// Reads the arguments as option and value pairs from argv[1]; an unknown option is skipped with
// its value, a last option with no value is ignored, and atoi turns a value that is not a number
// into 0.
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
        else if (option == "--latency-objects")
            shape.latencyObjects = value;
        else if (option == "--latency-ms")
            shape.latencyMs = value;
    }
    return shape;
}

// A record folder of `count` small objects with their metadata.
void putSmallRecord(FakeStorageServer &storage, const std::string &record, int count, const std::string &content)
{
    // The marker counts as one of the record's objects, which is why callers pass one less than
    // the total they want, for example 1,999 small objects plus the marker for 2,000.
    storage.putObject(record + "/.keep", "", "application/octet-stream", {{"patient_name", record}});
    for (int i = 0; i < count; ++i) {
        // Objects go to folders in runs of 100: file0 to file99 in folder0, so 1,999 objects fill
        // folder0 to folder19.
        const std::string folder = record + "/folder" + std::to_string(i / latencyFolderObjects);
        storage.putObject(folder + "/file" + std::to_string(i) + ".txt", content, "text/plain",
                          {{"originalName", "file" + std::to_string(i) + ".txt"}});
    }
}

// Counts the stored paths that start with the prefix; callers end it with a slash so that 42/Carl/
// does not also match 42/Carlo.
size_t objectsUnder(const FakeStorageServer &storage, const std::string &prefix)
{
    size_t count = 0;
    for (const auto &entry : storage.tree())
        count += entry.first.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// The child: the fake servers with the record folder 42/Anna, and the two
// record folders of the renames over the slow link. Answers "stats" with the
// figures the parent prints, "latency" by adding the latency to every
// request, "count <prefix>" with the objects under the prefix, and ends when
// its commands end.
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
    putSmallRecord(storage, "42/Carl", shape.latencyObjects - 1, content);
    putSmallRecord(storage, "42/Dora", shape.sequentialObjects() - 1, content);
    // Every object is stored before the servers start, and the ports are written only after both
    // have started.
    storage.start();
    database.start();
    // This line of two ports is the first answer; main reads it before sending any command.
    std::fprintf(answers, "%d %d\n", storage.port(), database.port());
    std::fflush(answers);

    char line[64];
    while (std::fgets(line, sizeof line, commands)) {
        // The delay is added to both servers and holds for every later request; the "ok" answer
        // lets the parent wait until it applies before it times a rename.
        if (std::strncmp(line, "latency", 7) == 0) {
            FakeFault latency;
            latency.delayMs = shape.latencyMs;
            storage.addFault(latency);
            database.addFault(latency);
            std::fputs("ok\n", answers);
            std::fflush(answers);
            continue;
        }
        if (std::strncmp(line, "count ", 6) == 0) {
            std::string prefix(line + 6);
            // Drops the newline that fgets keeps, so the prefix matches stored paths.
            prefix.erase(prefix.find_last_not_of('\n') + 1);
            std::fprintf(answers, "%zu\n", objectsUnder(storage, prefix));
            std::fflush(answers);
            continue;
        }
        // Any other command ends the loop, as does the end of the commands stream, and the child
        // then exits.
        if (std::strncmp(line, "stats", 5) != 0)
            break;
        // Requests with any other method count only in the total.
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
            // The copy is intact only when its size is the full size and its stored bytes equal
            // the generated sequence from offset 0 over the same length.
            if (path == "42/Bob/Scans/video.bin")
                bigIntact = object.size == uint64_t(shape.bigMib) * 1024 * 1024
                    && object.bytes == FakeStorageServer::syntheticBytes(0, object.bytes.size());
        }
        // Nine figures, in the order main reads them; the total adds the database's requests to
        // the storage's.
        std::fprintf(answers, "%zu %zu %zu %zu %zu %zu %zu %d %d\n", storage.requestCount() + database.requestCount(),
                     byMethod[0], byMethod[1], byMethod[2], byMethod[3], atNew, atOld, bigIntact ? 1 : 0,
                     storage.maxInFlight());
        std::fflush(answers);
    }
    std::_Exit(0);
}

struct SlowRename {
    double seconds = 0;
    bool moved = false;
};

// Returns size_t(-1) when no count can be read from the child.
size_t countUnder(FILE *commands, FILE *answers, const QString &folder)
{
    std::fprintf(commands, "count %s/\n", folder.toStdString().c_str());
    std::fflush(commands);
    size_t count = 0;
    return std::fscanf(answers, "%zu", &count) == 1 ? count : size_t(-1);
}

// The counting round trips fall outside the timer, so only the rename is timed; the rename counts
// as moved only when it threw nothing, the old prefix is empty and the new one holds exactly the
// objects counted before it.
SlowRename renameOverSlowLink(DriveProvider &drive, const QString &from, const QString &to, FILE *commands,
                              FILE *answers)
{
    const size_t objects = countUnder(commands, answers, from);
    SlowRename run;
    QElapsedTimer timer;
    timer.start();
    const bool failed = bool(exceptionOf(drive.renamePatientFolder(true, to, from)));
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.moved = !failed && countUnder(commands, answers, from) == 0 && countUnder(commands, answers, to) == objects;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    const Shape shape = parse(argc, argv);
    ServerProcess servers;
    // The server process is started before the QCoreApplication exists.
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

    // The stats are asked for before the delay is added, so the request counts cover the first
    // rename alone.
    std::fputs("stats\n", commands);
    std::fflush(commands);
    size_t requests = 0, gets = 0, posts = 0, patches = 0, deletes = 0, atNew = 0, atOld = 0;
    int bigIntact = 0, maxInFlight = 0;
    const int read = std::fscanf(answers, "%zu %zu %zu %zu %zu %zu %zu %d %d", &requests, &gets, &posts, &patches,
                                 &deletes, &atNew, &atOld, &bigIntact, &maxInFlight);
    if (read != 9)
        return 1;

    // Over the slow link: the same rename with every request delayed.
    std::fputs("latency\n", commands);
    std::fflush(commands);
    char ok[8];
    // Waits for the child's answer, so the delay applies before the timed renames; %7s keeps the
    // word within the eight-byte buffer.
    if (std::fscanf(answers, " %7s", ok) != 1)
        return 1;
    const SlowRename parallel = renameOverSlowLink(drive, QStringLiteral("42/Carl"), QStringLiteral("42/Ella"), commands, answers);
    // The peak is a high-water mark, so this figure covers both the first rename and the parallel
    // slow one.
    const double rssSlow = peakRssMib();
    // Only the second slow rename runs with one request in flight; the first used
    // defaultRequestsInFlight, as the line printed below reports.
    rig.storage.setRequestsInFlight(1);
    const SlowRename sequential = renameOverSlowLink(drive, QStringLiteral("42/Dora"), QStringLiteral("42/Finn"), commands, answers);
    servers.stop();

    // The small objects plus the large one plus the marker: 1,000 becomes 1,002.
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
    // With the defaults, 200 MiB plus 1,000 × 1,024 bytes, about 0.98 MiB, gives about 200.98 MiB
    // divided by the wall time.
    std::printf("throughput: %.1f MiB/s\n", (shape.bigMib + double(shape.small) * shape.smallBytes / 1048576.0) / seconds);
    std::printf("peak memory before: %.1f MiB\n", rssBefore);
    std::printf("peak memory after: %.1f MiB\n", rssAfter);
    std::printf("peak memory growth: %.1f MiB\n", rssAfter - rssBefore);

    // For example 2,000 objects in 4 s is 500 per second, and 400 objects in 2 s sequentially is
    // 200, so the speedup printed is 2.50.
    const double rate = shape.latencyObjects / parallel.seconds;
    const double sequentialRate = shape.sequentialObjects() / sequential.seconds;
    std::printf("slow link: %d ms added to every request, %d requests in flight\n", shape.latencyMs,
                FirebaseStorageClient::defaultRequestsInFlight);
    std::printf("slow link rename: %d objects in %.2f s, %.0f objects per second, %s\n", shape.latencyObjects,
                parallel.seconds, rate, parallel.moved ? "all moved" : "NOT all moved");
    std::printf("slow link rename, one request in flight: %d objects in %.2f s, %.0f objects per second, %s\n",
                shape.sequentialObjects(), sequential.seconds, sequentialRate,
                sequential.moved ? "all moved" : "NOT all moved");
    std::printf("slow link peak memory: %.1f MiB\n", rssSlow);
    std::printf("rename speedup=%.2f\n", rate / sequentialRate);
    // Exit code 2 when the first rename failed, left objects at the old path, did not move all of
    // them, damaged the large object, or either slow rename did not move all; 1 is kept for
    // earlier failures to start or talk to the child.
    return failure || atNew != size_t(objects) || atOld != 0 || !bigIntact || !parallel.moved || !sequential.moved ? 2 : 0;
}
