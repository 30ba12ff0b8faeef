// Downloads one stored object through DriveProvider::downloadFile, as the
// folder files page does, from the fake object store on 127.0.0.1.
//
//   download_bench serve <bytes>             starts the store with one object
//                                            of that size, prints "origin=" and
//                                            "url=" and serves until stdin closes
//   download_bench fetch <origin> <file>     downloads it to <file> and prints
//                                            seconds=, peak_rss_kb= and
//                                            baseline_rss_kb=
//
// The object's bytes are generated while they are sent, so the store holds
// none of them. The exit code is 1 when the download did not save the file.

#include "bench_support.h"
#include "framework/app_scope.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_file_opener.h"
#include "support/fake_storage_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace BenchSupport;

const char *const objectPath = "42/Bench/Scans/big.bin";

int serve(uint64_t size)
{
    FakeStorageServer store(bucket);
    store.addSyntheticObject(objectPath, size);
    return serveStoreToScript(store, std::string("/v0/b/") + bucket + "/o/42%2FBench%2FScans%2Fbig.bin?alt=media");
}

int fetch(const QString &origin, const QString &destination)
{
    QTemporaryDir config;
    useDoctorPreferences(config.filePath(QStringLiteral("preferences.json")));

    FakeFileDialogs dialogs;
    dialogs.answer({destination});
    FakeFileOpener opener;
    AppScope scope;
    FileDialogs *pickers = &dialogs;
    FileOpener *launcher = &opener;
    scope.provideUnowned<FileDialogs>([pickers] { return pickers; });
    scope.provideUnowned<FileOpener>([launcher] { return launcher; });

    BenchDrive rig(origin, origin, origin, config.path());
    DriveProvider &drive = rig.drive;

    const long baselineKb = peakRssKib();
    QElapsedTimer clock;
    clock.start();
    const FileTransfers::DownloadOutcome outcome = QCoro::waitFor(
        drive.downloadFile(nullptr, QStringLiteral("big.bin"), QString::fromLatin1(objectPath)));
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    std::printf("seconds=%.3f\n", seconds);
    std::printf("peak_rss_kb=%ld\n", peakRssKib());
    std::printf("baseline_rss_kb=%ld\n", baselineKb);
    if (outcome.status != FileTransfers::DownloadStatus::saved) {
        std::fprintf(stderr, "download_bench: not saved: %s\n", outcome.failure.toStdString().c_str());
        return 1;
    }
    setPrefs(nullptr);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vandro.*=false"));
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QStringLiteral("serve"))
        return serve(args[1].toULongLong());
    if (args.size() == 3 && args[0] == QStringLiteral("fetch"))
        return fetch(args[1], args[2]);
    std::fprintf(stderr, "usage: download_bench serve <bytes> | download_bench fetch <origin> <file>\n");
    return 2;
}
