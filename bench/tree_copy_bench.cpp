// The cloud tree copy (sync to a local folder) of 5,000 small objects from
// the fake cloud store: 50 record folders, each with its marker and a
// sub-folder holding its marker and 98 files. The store runs in a child
// process, so the peak memory measured is the client's alone.
//
//   tree_copy_bench [--records <count>] [--files <per record>] [--bytes <per file>]

#include "controller/drive_provider.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/preferences.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/identity_session.h"
#include "support/fake_storage_server.h"
#include "support/memory_secret_store.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char *bucket = "bench-bucket";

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
[[noreturn]] void serve(const Shape &shape, int commands, FILE *answers)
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
    char ignored;
    while (read(commands, &ignored, 1) > 0) {
    }
    std::_Exit(0);
}

double peakRssMib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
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

// QCoro tasks cannot carry an exception_ptr as their value.
struct Ended {
    std::exception_ptr failure;
};

QCoro::Task<Ended> settle(QCoro::Task<> task)
{
    Ended ended;
    try {
        co_await task;
    } catch (...) {
        ended.failure = std::current_exception();
    }
    co_return ended;
}

} // namespace

int main(int argc, char **argv)
{
    const Shape shape = parse(argc, argv);
    int toServer[2];
    int fromServer[2];
    if (pipe(toServer) != 0 || pipe(fromServer) != 0)
        return 1;
    // Before any thread exists, so the child starts clean.
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        close(toServer[1]);
        close(fromServer[0]);
        serve(shape, toServer[0], fdopen(fromServer[1], "w"));
    }
    close(toServer[0]);
    close(fromServer[1]);
    FILE *answers = fdopen(fromServer[0], "r");
    int port = 0;
    if (std::fscanf(answers, "%d", &port) != 1)
        return 1;

    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vandro.*.debug=false"));
    setPrefs(std::make_unique<Preferences>());
    prefs().setInt(QStringLiteral("doctorId"), 42);

    const QString host = QStringLiteral("http://127.0.0.1:%1");
    FirebaseStorageClient storage(QUrl(host.arg(port)), QString::fromLatin1(bucket), nullptr);
    // Never contacted by the copy.
    FirebaseDatabaseClient database(QUrl(host.arg(9)), nullptr);
    auto auth = std::make_shared<FirebaseRestAuth>(host.arg(9), host.arg(9), QStringLiteral("key"));
    IdentitySession identity(auth, std::make_shared<MemorySecretStore>());
    QTemporaryDir appData;
    DriveProvider::Services services;
    services.storage = &storage;
    services.database = &database;
    services.auth = &identity;
    services.appSupportDir = appData.path();
    DriveProvider drive(services);

    QTemporaryDir target;
    const double rssBefore = peakRssMib();
    QElapsedTimer timer;
    timer.start();
    const Ended ended = QCoro::waitFor(settle(drive.syncCloudTreeToDesktop(target.path())));
    const bool failed = bool(ended.failure);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double rssAfter = peakRssMib();
    close(toServer[1]);
    waitpid(child, nullptr, 0);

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
