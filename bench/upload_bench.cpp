// Uploads one local file through DriveProvider::desktopUploadAnyTypeData,
// as the folder files page does, to the fake object store on 127.0.0.1.
//
//   upload_bench serve                     starts the store, which counts
//                                          uploaded bytes without keeping
//                                          them, prints "origin=" and "url="
//                                          (the address of a media upload) and
//                                          serves until stdin closes
//   upload_bench send <origin> <file>      uploads <file> into 42/Bench/Scans
//                                          and prints seconds= and stored_size=
//
// The exit code is 1 when the upload did not store the whole file.

#include "bench_support.h"
#include "framework/app_scope.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_storage_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace BenchSupport;

int serve()
{
    FakeStorageServer store(bucket);
    store.setDiscardUploads(true);
    return serveStoreToScript(store, std::string("/v0/b/") + bucket + "/o?name=42%2FBench%2FScans%2Fcurl.bin");
}

int send(const QString &origin, const QString &file)
{
    QTemporaryDir config;
    useDoctorPreferences(config.filePath(QStringLiteral("preferences.json")));

    FakeFileDialogs dialogs;
    dialogs.answer({file});
    AppScope scope;
    FileDialogs *pickers = &dialogs;
    scope.provideUnowned<FileDialogs>([pickers] { return pickers; });

    BenchDrive rig(origin, origin, origin, config.path());
    DriveProvider &drive = rig.drive;

    QElapsedTimer clock;
    clock.start();
    const FileTransfers::UploadOutcome outcome =
        QCoro::waitFor(drive.desktopUploadAnyTypeData(QStringLiteral("42/Bench/Scans")));
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    const QString stored = QStringLiteral("42/Bench/Scans/") + QFileInfo(file).fileName();
    const StorageObjectMetadata metadata = QCoro::waitFor(rig.storage.getMetadata(stored));
    std::printf("seconds=%.3f\n", seconds);
    std::printf("stored_size=%lld\n", static_cast<long long>(metadata.size));
    setPrefs(nullptr);
    if (outcome.uploaded.size() != 1 || metadata.size != QFileInfo(file).size()) {
        std::fprintf(stderr, "upload_bench: not uploaded whole: %s\n",
                     outcome.failed.isEmpty() ? "" : outcome.failed.first().failure.toStdString().c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vandro.*=false"));
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && args[0] == QStringLiteral("serve"))
        return serve();
    if (args.size() == 3 && args[0] == QStringLiteral("send"))
        return send(args[1], args[2]);
    std::fprintf(stderr, "usage: upload_bench serve | upload_bench send <origin> <file>\n");
    return 2;
}
