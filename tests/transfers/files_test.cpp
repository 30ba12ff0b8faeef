/*
 * Tests uploading, saving, renaming and deleting files through the drive, against both the cloud
 * storage backend and the device storage backend (FileTest runs each test once per backend). Fake
 * file dialogs, a file opener, a snack bar sink and a fake storage server record what the drive
 * asked for and showed. RenameFaults makes the test program's renames and hard links fail the way
 * they do on disks that cannot refuse to replace or that have no hard links, and the tests check
 * that a saved or renamed file still lands whole and never replaces a file it must not. Cut and
 * held faults check that a download ending early fails and leaves nothing in the cache folder.
 * ExtensionTest checks the helpers that find and remove a file name's extension.
 */
#include "transfers/transfers_fixture.h"

#include "support/rename_faults_hooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The test program's renames and links, refused as a disk without them
namespace {

// Disks whose rename cannot refuse to replace, and a move to another disk,
// which copies.
const struct Disk {
    // The label names the disk in SCOPED_TRACE output.
    const char *label;
    // The errno that RenameFaults gives for a rename that refuses to replace: EINVAL and ENOSYS
    // stand for a missing no-replace rename, and EXDEV for a move to another disk.
    int refusal;
    // Whether hard links work on that disk; only the third entry refuses them.
    RenameFaults::Links links = RenameFaults::Links::work;
} disks[] = {
    {"no-replace refused (EINVAL)", EINVAL},
    {"no renameat2 (ENOSYS)", ENOSYS},
    {"no-replace refused, no hard links", EINVAL, RenameFaults::Links::refused},
    {"another disk (EXDEV)", EXDEV},
};

// Keeps the permission bits together with the setuid, setgid and sticky bits (07777); a failed
// stat is reported with the path and gives 0.
unsigned modeOf(const QString &path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

using DownloadStatus = FileTransfers::DownloadStatus;

// Gives the value of the first pair whose name matches key, or an empty string when none does.
std::string metadataValue(const FakeStorageServer::Metadata &metadata, const std::string &key)
{
    for (const auto &[name, value] : metadata) {
        if (name == key)
            return value;
    }
    return std::string();
}

QStringList entriesOf(const QString &directory)
{
    // Hidden and system entries are listed too, so a leftover temporary file beside the target
    // would show up.
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray readLocal(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, which the tests use to check that a
    // file is absent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileTest : public BackendTest {
protected:
    // Saved files go in a "saved" folder under the outside directory; prepareSaveFolder must
    // create it first.
    QString saveTarget(const QString &name) { return outside.filePath(QStringLiteral("saved/") + name); }
    void prepareSaveFolder() { ASSERT_TRUE(QDir().mkpath(outside.filePath(QStringLiteral("saved")))); }
};

INSTANTIATE_TEST_SUITE_P(Backends, FileTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

// Of four picked files, the missing one and the one whose name has a backslash fail, in the order
// they were picked, while the other two are stored.
TEST_P(FileTest, UploadStoresEachPickedFileAndReportsThoseThatFailed)
{
    put(backend(), QStringLiteral("42/Anna/Scans/report.pdf"), "old report");
    const QString report = outsideFile(QStringLiteral("report.pdf"), "%PDF-1.4 new");
    const QString notes = outsideFile(QStringLiteral("notes.unknownkind"), "notes");
    const QString missing = outside.filePath(QStringLiteral("gone.txt"));
    const QString badName = outsideFile(QStringLiteral("a\\b.txt"), "x");
    dialogs.answer({report, missing, badName, notes});

    const FileTransfers::UploadOutcome outcome = runTask(drive->desktopUploadAnyTypeData(QStringLiteral("42/Anna/Scans")));

    EXPECT_EQ(outcome.uploaded, (QStringList{report, notes}));
    ASSERT_EQ(outcome.failed.size(), 2);
    EXPECT_EQ(outcome.failed[0].file, missing);
    EXPECT_EQ(outcome.failed[1].file, badName);
    // failure is empty because only single files failed, not the upload as a whole.
    EXPECT_TRUE(outcome.failure.isEmpty());
    // An existing file of that name is replaced.
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/report.pdf")), QByteArray("%PDF-1.4 new"));
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/notes.unknownkind")), QByteArray("notes"));
    if (onCloud()) {
        const auto stored = storage.object("42/Anna/Scans/report.pdf");
        EXPECT_EQ(stored->contentType, "application/pdf");
        EXPECT_EQ(metadataValue(stored->metadata, "originalName"), "report.pdf");
        EXPECT_FALSE(metadataValue(stored->metadata, "uploadedAt").empty());
        // originalName is the first metadata entry, ahead of uploadedAt.
        EXPECT_EQ(stored->metadata.front().first, "originalName");
        EXPECT_EQ(storage.object("42/Anna/Scans/notes.unknownkind")->contentType, "application/octet-stream");
        // Streamed from disk, not sent whole in one request.
        EXPECT_TRUE(requestsOf(storage, "POST", "/v0/b/test-bucket/o").front().header("X-Goog-Upload-Protocol") == "resumable");
    }
    // One dialog that picks several files, with a single group "Files" and no extension filter, so
    // any type can be picked.
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.calls()[0].kind, FakeFileDialogs::Kind::OpenFiles);
    ASSERT_EQ(dialogs.calls()[0].groups.size(), 1);
    EXPECT_EQ(dialogs.calls()[0].groups[0].label, QStringLiteral("Files"));
    EXPECT_TRUE(dialogs.calls()[0].groups[0].extensions.isEmpty());
    // After the upload the folder's list is loaded again and holds the two stored files.
    ASSERT_TRUE(drive->fileList());
    EXPECT_EQ(drive->fileList()->size(), 2);
    EXPECT_FALSE(drive->isLoading());
}

// A picked file named .keep or .meta.json is refused, and the folder's own files under those names
// keep their bytes.
TEST_P(FileTest, UploadRefusesTheNamesOfTheFolderData)
{
    put(backend(), QStringLiteral("42/Anna/Scans/.keep"), "marker");
    put(backend(), QStringLiteral("42/Anna/Scans/.meta.json"), "{}");
    const QString marker = outsideFile(QStringLiteral(".keep"), "user bytes");
    QTemporaryDir other;
    const QString meta = other.filePath(QStringLiteral(".meta.json"));
    QFile file(meta);
    // write returns the number of bytes written, 10 for "user bytes".
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("user bytes") == 10);
    file.close();
    dialogs.answer({marker, meta});

    const FileTransfers::UploadOutcome outcome = runTask(drive->desktopUploadAnyTypeData(QStringLiteral("42/Anna/Scans")));

    EXPECT_TRUE(outcome.uploaded.isEmpty());
    ASSERT_EQ(outcome.failed.size(), 2);
    EXPECT_EQ(outcome.failed[0].failure, QStringLiteral("Exception: The name .keep is kept for the folder's own data"));
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/.keep")), QByteArray("marker"));
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/.meta.json")), QByteArray("{}"));
}

// A cancelled dialog uploads nothing and does not load the folder list.
TEST_P(FileTest, CancelledUploadChangesNothing)
{
    dialogs.cancel();
    const FileTransfers::UploadOutcome outcome = runTask(drive->desktopUploadAnyTypeData(QStringLiteral("42/Anna/Scans")));
    EXPECT_TRUE(outcome.uploaded.isEmpty());
    EXPECT_TRUE(outcome.failed.isEmpty());
    EXPECT_FALSE(drive->fileList());
    EXPECT_FALSE(drive->isLoading());
}

TEST_P(FileTest, DownloadSavesOpensAndTellsThePage)
{
    // Over the old 10 MiB read limit.
    const QByteArray content(10 * 1024 * 1024 + 7, 'd');
    // 10 * 1024 * 1024 + 7 = 10485767 bytes.
    put(backend(), QStringLiteral("42/Anna/Scans/scan.tiff"), content, "image/tiff");
    prepareSaveFolder();
    const QString target = saveTarget(QStringLiteral("scan.tiff"));
    // A file already at the chosen place is replaced.
    outsideFile(QStringLiteral("saved/scan.tiff"), "older");
    dialogs.answer({target});
    QObject page;

    const FileTransfers::DownloadOutcome outcome
        = runTask(drive->downloadFile(&page, QStringLiteral("scan.tiff"), QStringLiteral("42/Anna/Scans/scan.tiff")));

    EXPECT_EQ(outcome.status, DownloadStatus::saved);
    EXPECT_EQ(outcome.savedPath, target);
    EXPECT_EQ(readLocal(target), content);
    // Only the saved file is in the folder, so no temporary file is left beside it.
    EXPECT_EQ(entriesOf(QFileInfo(target).path()), QStringList{QStringLiteral("scan.tiff")});
    EXPECT_EQ(opener.openedPaths(), QStringList{target});
    ASSERT_EQ(dialogs.calls().size(), 1);
    // The save dialog suggests the file's display name.
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("scan.tiff"));
    ASSERT_EQ(snackBars.shown.size(), 1);
    EXPECT_EQ(snackBars.shown[0].text, QStringLiteral("File saved: scan.tiff"));
    EXPECT_EQ(snackBars.shown[0].tone, SnackBarSink::Tone::success);
    // A success snack bar lasts 2000 ms; the failure one below lasts 3000 ms.
    EXPECT_EQ(snackBars.shown[0].durationMs, 2000);
    EXPECT_FALSE(drive->isLoading());
}

// On a disk whose rename cannot refuse to replace, a saved file still
// arrives whole under the chosen name, and a file it replaces keeps its
// permissions.
TEST_P(FileTest, ASaveOnEveryDiskArrivesWholeAndKeepsAReplacedFilesPermissions)
{
    put(backend(), QStringLiteral("42/Anna/Scans/scan.pdf"), "%PDF new scan", "application/pdf");
    prepareSaveFolder();
    const QString target = saveTarget(QStringLiteral("scan.pdf"));
    // Four disks, each with a new name and with an existing file: eight saves in all.
    for (const Disk &disk : disks) {
        for (const bool replacing : {false, true}) {
            SCOPED_TRACE(std::string(disk.label) + (replacing ? ", over a file" : ", a new name"));
            QFile::remove(target);
            if (replacing) {
                outsideFile(QStringLiteral("saved/scan.pdf"), "older");
                // 0640 is set on the file being replaced, and the saved file must keep it.
                ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
            }
            dialogs.answer({target});
            // The faults last until renames is destroyed at the end of the loop body.
            const RenameFaults renames(disk.refusal, disk.links);
            QObject page;

            const FileTransfers::DownloadOutcome outcome = runTask(
                drive->downloadFile(&page, QStringLiteral("scan.pdf"), QStringLiteral("42/Anna/Scans/scan.pdf")));

            EXPECT_EQ(outcome.status, DownloadStatus::saved) << outcome.failure.toStdString();
            EXPECT_EQ(readLocal(target), QByteArray("%PDF new scan"));
            EXPECT_EQ(entriesOf(QFileInfo(target).path()), QStringList{QStringLiteral("scan.pdf")});
            if (replacing) {
                EXPECT_EQ(modeOf(target), 0640u);
            }
            // A cloud file is moved into place from the cache.
            if (onCloud()) {
                EXPECT_GE(renames.refused(), 1);
            }
        }
    }
}

// A cancelled save dialog leaves the save folder empty, shows no snack bar and opens nothing.
TEST_P(FileTest, CancelledSaveLeavesNothingAndSaysNothing)
{
    put(backend(), QStringLiteral("42/Anna/Scans/report.pdf"), "%PDF");
    prepareSaveFolder();
    dialogs.cancel();
    QObject page;

    const auto outcome = runTask(drive->downloadFile(&page, QStringLiteral("report.pdf"), QStringLiteral("42/Anna/Scans/report.pdf")));

    EXPECT_EQ(outcome.status, DownloadStatus::cancelled);
    EXPECT_TRUE(entriesOf(outside.filePath(QStringLiteral("saved"))).isEmpty());
    EXPECT_TRUE(snackBars.shown.isEmpty());
    EXPECT_TRUE(opener.openedPaths().isEmpty());
}

// A file that does not exist fails before any save dialog, with a failure snack bar; only the
// device backend's message is fixed.
TEST_P(FileTest, AMissingFileFailsBeforeTheDialog)
{
    QObject page;
    const auto outcome = runTask(drive->downloadFile(&page, QStringLiteral("gone.pdf"), QStringLiteral("42/Anna/Scans/gone.pdf")));

    EXPECT_EQ(outcome.status, DownloadStatus::failed);
    if (!onCloud()) {
        EXPECT_EQ(outcome.failure, QStringLiteral("Exception: File not found"));
    }
    EXPECT_TRUE(dialogs.calls().isEmpty());
    ASSERT_EQ(snackBars.shown.size(), 1);
    // The snack bar text is "Download failed: " followed by the outcome's failure.
    EXPECT_EQ(snackBars.shown[0].text, QStringLiteral("Download failed: ") + outcome.failure);
    EXPECT_EQ(snackBars.shown[0].tone, SnackBarSink::Tone::failure);
    EXPECT_EQ(snackBars.shown[0].durationMs, 3000);
    EXPECT_FALSE(drive->isLoading());
}

// The page is deleted while the file is on its way; the file is still saved and opened, but no
// snack bar is shown for the gone page.
TEST_P(FileTest, AClosedPageStillGetsTheFileButNoSnackBar)
{
    put(backend(), QStringLiteral("42/Anna/Scans/report.pdf"), "%PDF");
    prepareSaveFolder();
    const QString target = saveTarget(QStringLiteral("report.pdf"));
    dialogs.answer({target});
    QPointer<QObject> page = new QObject;
    // The page goes while the file is on its way (at once: a download whose
    // steps end before they are awaited runs on before a deferred delete).
    QObject::connect(drive.get(), &ChangeNotifier::changed, drive.get(), [&page] { delete page.data(); });

    const auto outcome = runTask(drive->downloadFile(page, QStringLiteral("report.pdf"), QStringLiteral("42/Anna/Scans/report.pdf")));

    EXPECT_EQ(outcome.status, DownloadStatus::saved);
    EXPECT_EQ(readLocal(target), QByteArray("%PDF"));
    EXPECT_EQ(opener.openedPaths(), QStringList{target});
    EXPECT_TRUE(snackBars.shown.isEmpty());
}

TEST_F(CloudTest, ACutDownloadLeavesNoFileAndShowsNoDialog)
{
    // 2 MiB object; the fault below cuts the first GET for it after 1 MiB.
    put(StorageBackend::cloud, QStringLiteral("42/Anna/Scans/scan.tiff"), QByteArray(2 * 1024 * 1024, 's'), "image/tiff");
    FakeFault fault;
    fault.method = "GET";
    fault.pathPattern = objectPattern("42/Anna/Scans/scan.tiff");
    fault.nth = 1;
    fault.cutAfterBytes = 1024 * 1024;
    storage.addFault(fault);
    QObject page;

    const auto outcome = runTask(drive->downloadFile(&page, QStringLiteral("scan.tiff"), QStringLiteral("42/Anna/Scans/scan.tiff")));

    EXPECT_EQ(outcome.status, DownloadStatus::failed);
    // The download runs before the dialog, so a cut download never shows one, and its partial
    // bytes are removed from the cache.
    EXPECT_TRUE(dialogs.calls().isEmpty());
    EXPECT_TRUE(opener.openedPaths().isEmpty());
    EXPECT_TRUE(cacheEntries().isEmpty()) << cacheEntries().join(' ').toStdString();
}

// A body that ends early and came without a length (chunked, or up to a
// closed connection) looks complete to the network layer.
class CutWithoutLength : public TransfersFixture, public ::testing::TestWithParam<FakeFault::Framing> {
protected:
    // These cases need the storage server, so they use the cloud backend only.
    void SetUp() override { useBackend(StorageBackend::cloud); }
    // Cuts the `nth` request for the object after a third of its bytes
    // (not a multiple of the client's read buffer: a connection that drops
    // just as that buffer is full can leave the network layer waiting).
    void cut(const QString &path, qsizetype size, int nth)
    {
        // For a 2 MiB object the cut falls at 2097152 / 3 = 699050 bytes, and for 64 KiB at 21845.
        storage.addFault({.method = "GET",
                          .pathPattern = objectPattern(path.toStdString()),
                          .nth = nth,
                          .cutAfterBytes = size_t(size / 3),
                          .framing = GetParam()});
    }
};

// The lambda gives each framing a test name, "Chunked" or "UntilClose".
INSTANTIATE_TEST_SUITE_P(Framings, CutWithoutLength,
                         ::testing::Values(FakeFault::Framing::chunked, FakeFault::Framing::untilClose),
                         [](const auto &info) {
                             return std::string(info.param == FakeFault::Framing::chunked ? "Chunked" : "UntilClose");
                         });

// With either framing a cut body is detected: the download fails, no dialog or opener is used, and
// the cache stays empty.
TEST_P(CutWithoutLength, ADownloadFailsAndLeavesNothing)
{
    const QString path = QStringLiteral("42/Anna/Scans/scan.tiff");
    put(StorageBackend::cloud, path, QByteArray(2 * 1024 * 1024, 's'), "image/tiff");
    cut(path, 2 * 1024 * 1024, 1);
    QObject page;

    const auto outcome = runTask(drive->downloadFile(&page, QStringLiteral("scan.tiff"), path));

    EXPECT_EQ(outcome.status, DownloadStatus::failed);
    EXPECT_TRUE(dialogs.calls().isEmpty());
    EXPECT_TRUE(opener.openedPaths().isEmpty());
    EXPECT_TRUE(cacheEntries().isEmpty());
}

TEST_P(CutWithoutLength, ARenameFailsAndKeepsTheFile)
{
    // Through memory and through a file.
    for (const qsizetype size : {qsizetype(64 * 1024), qsizetype(2 * 1024 * 1024)}) {
        SCOPED_TRACE(size);
        const QString path = QStringLiteral("42/Anna/Scans/scan.tiff");
        const QByteArray bytes(size, 's');
        put(StorageBackend::cloud, path, bytes, "image/tiff");
        // Faults from the previous size are cleared so they cannot match this object's requests.
        storage.clearFaults();
        // The rename reads the metadata, then the bytes.
        cut(path, size, 2);

        // The rename reports a failure, the old object keeps its bytes, the new name is not
        // created and the cache stays empty.
        EXPECT_FALSE(failureOf(drive->updateFileName(path, QStringLiteral("lungs.tiff"))).isEmpty());

        EXPECT_EQ(bytesAt(StorageBackend::cloud, path), bytes);
        EXPECT_FALSE(storage.contains("42/Anna/Scans/lungs.tiff"));
        EXPECT_TRUE(cacheEntries().isEmpty());
    }
}

// The system's temporary folder is often memory: a large download or rename
// must not fill it.
TEST_F(CloudTest, DownloadsAndRenamesStageTheirBytesInTheCacheFolder)
{
    const QString path = QStringLiteral("42/Anna/Scans/scan.tiff");
    put(StorageBackend::cloud, path, QByteArray(2 * 1024 * 1024, 's'), "image/tiff");
    dialogs.answer({outside.filePath(QStringLiteral("scan.tiff"))});
    QObject page;

    // The download is the first request for the object.
    storage.addFault({.method = "GET", .pathPattern = objectPattern(path.toStdString()), .nth = 1, .hold = true});
    QCoro::Task<FileTransfers::DownloadOutcome> download = drive->downloadFile(&page, QStringLiteral("scan.tiff"), path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }));
    // While the GET is held, the partial download sits in the cache folder; once the download is
    // saved the cache is empty again.
    EXPECT_FALSE(cacheEntries().isEmpty()) << "the unfinished download";
    storage.releaseHeld();
    EXPECT_EQ(runTask(std::move(download)).status, DownloadStatus::saved);
    EXPECT_TRUE(cacheEntries().isEmpty()) << cacheEntries().join(' ').toStdString();

    // The rename reads the object's metadata, then its bytes.
    storage.clearFaults();
    // nth 2 holds the rename's byte read, which follows its metadata read.
    storage.addFault({.method = "GET", .pathPattern = objectPattern(path.toStdString()), .nth = 2, .hold = true});
    QCoro::Task<> rename = drive->updateFileName(path, QStringLiteral("lungs.tiff"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }));
    EXPECT_FALSE(cacheEntries().isEmpty()) << "the unfinished copy";
    storage.releaseHeld();
    runTask(std::move(rename));
    EXPECT_TRUE(storage.contains("42/Anna/Scans/lungs.tiff"));
    EXPECT_TRUE(cacheEntries().isEmpty()) << cacheEntries().join(' ').toStdString();
}

// A rename keeps the 10 MiB + 3 bytes, the content type and the metadata, removes the old name,
// and reloads the folder list with the new name.
TEST_P(FileTest, RenameKeepsBytesTypeAndMetadataThenReloads)
{
    const FakeStorageServer::Metadata metadata{{"originalName", "scan.pdf"}, {"uploadedAt", "2024-03-05T14:07:09.120"}};
    put(backend(), QStringLiteral("42/Anna/Scans/scan.pdf"), QByteArray(10 * 1024 * 1024 + 3, 'r'), "application/pdf",
        metadata);

    runTask(drive->updateFileName(QStringLiteral("42/Anna/Scans/scan.pdf"), QStringLiteral("lungs.pdf")));

    EXPECT_FALSE(bytesAt(backend(), QStringLiteral("42/Anna/Scans/scan.pdf")));
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/lungs.pdf")), QByteArray(10 * 1024 * 1024 + 3, 'r'));
    if (onCloud()) {
        const auto renamed = storage.object("42/Anna/Scans/lungs.pdf");
        EXPECT_EQ(renamed->contentType, "application/pdf");
        EXPECT_EQ(renamed->metadata, metadata);
    }
    ASSERT_TRUE(drive->fileList());
    ASSERT_EQ(drive->fileList()->size(), 1);
    EXPECT_EQ(drive->fileList()->first().name, QStringLiteral("lungs.pdf"));
    EXPECT_FALSE(drive->isLoading());
}

// Renaming to the current name sends no request to storage.
TEST_P(FileTest, RenameToTheSameNameDoesNothing)
{
    put(backend(), QStringLiteral("42/Anna/Scans/scan.pdf"), "%PDF", "application/pdf");
    storage.clearRequests();

    runTask(drive->updateFileName(QStringLiteral("42/Anna/Scans/scan.pdf"), QStringLiteral("scan.pdf")));

    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/scan.pdf")), QByteArray("%PDF"));
    EXPECT_EQ(storage.requestCount(), 0u);
}

// A rename onto a name in use fails with a message naming the file and its folder ("Scans", the
// last folder in the path), and both files keep their bytes.
TEST_P(FileTest, RenameOntoATakenNameFailsAndKeepsBothFiles)
{
    put(backend(), QStringLiteral("42/Anna/Scans/scan.pdf"), "scan");
    put(backend(), QStringLiteral("42/Anna/Scans/other.pdf"), "other");

    EXPECT_EQ(failureOf(drive->updateFileName(QStringLiteral("42/Anna/Scans/scan.pdf"), QStringLiteral("other.pdf"))),
              QStringLiteral("Exception: \"other.pdf\" already exists in \"Scans\""));

    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/scan.pdf")), QByteArray("scan"));
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/other.pdf")), QByteArray("other"));
    EXPECT_FALSE(drive->isLoading());
}

// On a disk whose rename cannot refuse to replace, and where the new name
// lies on another disk (the file is copied there), a device file is still
// renamed, and a file another program makes under the new name at that very
// moment stays as it is; the old file keeps its name then.
TEST(DeviceFileTest, ARenameOnEveryDiskNeverReplacesAFileMadeAsItIsPlaced)
{
    // This test is not parameterised, so it builds its own fixture on the device backend.
    TransfersFixture fixture;
    fixture.useBackend(StorageBackend::device);
    const QString scan = fixture.localPath(QStringLiteral("42/Anna/Scans/scan.pdf"));
    const QString lungs = fixture.localPath(QStringLiteral("42/Anna/Scans/lungs.pdf"));
    for (const Disk &disk : disks) {
        for (const bool madeMeanwhile : {false, true}) {
            // Without hard links the name is checked before the rename: a
            // file made between the two is not seen.
            if (madeMeanwhile && disk.links == RenameFaults::Links::refused)
                continue;
            SCOPED_TRACE(std::string(disk.label) + (madeMeanwhile ? ", a file made meanwhile" : ", a free name"));
            QFile::remove(lungs);
            fixture.put(StorageBackend::device, QStringLiteral("42/Anna/Scans/scan.pdf"), "scan");
            RenameFaults renames(disk.refusal, disk.links);
            bool made = false;
            if (madeMeanwhile) {
                // beforePlacing runs the callback just before the rename puts the file at lungs,
                // standing in for another program that makes a file there at that moment.
                renames.beforePlacing(lungs, [&] {
                    QFile file(lungs);
                    made = file.open(QIODevice::WriteOnly) && file.write("another program's") > 0;
                });
            }

            QCoro::Task<> rename
                = fixture.drive->updateFileName(QStringLiteral("42/Anna/Scans/scan.pdf"), QStringLiteral("lungs.pdf"));
            // When a file was made meanwhile, the rename must fail instead of replacing it.
            if (madeMeanwhile)
                EXPECT_EQ(failureOf(std::move(rename)), QStringLiteral("Exception: \"lungs.pdf\" already exists in \"Scans\""));
            else
                runTask(std::move(rename));

            EXPECT_EQ(made, madeMeanwhile);
            EXPECT_EQ(readLocal(lungs), madeMeanwhile ? QByteArray("another program's") : QByteArray("scan"));
            // Without a file made meanwhile, scan.pdf is gone, and readLocal gives an empty array
            // for it.
            EXPECT_EQ(readLocal(scan), madeMeanwhile ? QByteArray("scan") : QByteArray());
            EXPECT_EQ(entriesOf(QFileInfo(scan).path()),
                      madeMeanwhile ? QStringList({QStringLiteral("lungs.pdf"), QStringLiteral("scan.pdf")})
                                    : QStringList{QStringLiteral("lungs.pdf")});
            // Every disk refused at least one rename, so the fallback for that refusal was really
            // taken.
            EXPECT_GE(renames.refused(), 1);
        }
    }
}

// Names that would leave the folder, an empty name, a name with a backslash and the two reserved
// names are refused before any request is sent, and nothing on disk changes.
TEST_P(FileTest, RenameRefusesNamesThatLeaveTheFolder)
{
    put(backend(), QStringLiteral("42/Anna/Scans/scan.pdf"), "scan");
    storage.clearRequests();

    for (const QString &name : {QStringLiteral("../x.pdf"), QStringLiteral("a/b.pdf"), QStringLiteral("/abs.pdf"),
                                QStringLiteral(".."), QString(), QStringLiteral("a\\b.pdf"), QStringLiteral(".keep"),
                                QStringLiteral(".meta.json")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(failureOf(drive->updateFileName(QStringLiteral("42/Anna/Scans/scan.pdf"), name)).isEmpty());
    }
    // A file path outside the doctor's tree or without a folder.
    EXPECT_FALSE(failureOf(drive->updateFileName(QStringLiteral("scan.pdf"), QStringLiteral("b.pdf"))).isEmpty());

    // The file keeps its bytes after all the refused names.
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/scan.pdf")), QByteArray("scan"));
    EXPECT_EQ(storage.requestCount(), 0u);
    if (!onCloud()) {
        EXPECT_EQ(entriesOf(localPath(QStringLiteral("42/Anna/Scans"))), QStringList{QStringLiteral("scan.pdf")});
    }
}

// Deleting removes only the named file; on the cloud it also deletes one index node, whose path
// replaces each "/" and "." of the file path with "_": 42/Anna/Scans/scan.pdf becomes
// 42_Anna_Scans_scan_pdf.json.
TEST_P(FileTest, DeleteRemovesTheFileAndItsIndexNode)
{
    put(backend(), QStringLiteral("42/Anna/Scans/scan.pdf"), "scan");
    put(backend(), QStringLiteral("42/Anna/Scans/keep.pdf"), "keep");

    runTask(drive->deleteFileByPath(QStringLiteral("42/Anna/Scans/scan.pdf")));

    EXPECT_FALSE(bytesAt(backend(), QStringLiteral("42/Anna/Scans/scan.pdf")));
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/keep.pdf")), QByteArray("keep"));
    if (onCloud()) {
        const auto deletes = requestsOf(database, "DELETE");
        ASSERT_EQ(deletes.size(), 1u);
        EXPECT_EQ(deletes[0].path, "/files/42_Anna_Scans_scan_pdf.json");
    }
    // A file that is gone already is no failure.
    runTask(drive->deleteFileByPath(QStringLiteral("42/Anna/Scans/scan.pdf")));
    EXPECT_FALSE(drive->isLoading());
}

// A symbolic link in the folder that leads to a file outside the storage folder is refused by
// delete, rename and download alike, and its target keeps its bytes.
TEST(DeviceFileTest, ALinkOutOfTheTreeIsRefusedAndItsTargetStays)
{
    TransfersFixture fixture;
    fixture.useBackend(StorageBackend::device);
    const QString target = fixture.outsideFile(QStringLiteral("precious.pdf"), "precious");
    ASSERT_TRUE(QDir().mkpath(fixture.localPath(QStringLiteral("42/Anna/Scans"))));
    ASSERT_TRUE(QFile::link(target, fixture.localPath(QStringLiteral("42/Anna/Scans/link.pdf"))));
    const QString path = QStringLiteral("42/Anna/Scans/link.pdf");
    const QString refused = QStringLiteral("Exception: \"link.pdf\" in \"Scans\" leads outside the app's storage folder");

    EXPECT_EQ(failureOf(fixture.drive->deleteFileByPath(path)), refused);
    EXPECT_EQ(failureOf(fixture.drive->updateFileName(path, QStringLiteral("moved.pdf"))), refused);
    fixture.dialogs.answer({fixture.outside.filePath(QStringLiteral("copy.pdf"))});
    QObject page;
    // The download fails, and no copy is made at the chosen place.
    EXPECT_EQ(runTask(fixture.drive->downloadFile(&page, QStringLiteral("link.pdf"), path)).status, DownloadStatus::failed);

    EXPECT_EQ(readLocal(target), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo::exists(fixture.outside.filePath(QStringLiteral("copy.pdf"))));
}

// A file name, the extension findExtension must give for it, and what removeExtension must leave.
struct ExtensionCase {
    const char *name;
    const char *extension;
    const char *withoutExtension;
};

void PrintTo(const ExtensionCase &c, std::ostream *out)
{
    *out << c.name;
}

class ExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionTest, FindAndRemove)
{
    const ExtensionCase c = GetParam();
    EXPECT_EQ(DriveProvider::findExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.extension));
    EXPECT_EQ(DriveProvider::removeExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.withoutExtension));
}

// The cases show that findExtension gives the text after the last dot, or the whole name when
// there is no dot, and keeps its case; removeExtension removes every ".pdf", so "my.pdfs.pdf"
// becomes "mys". Tests are named by index because gtest does not allow the dots in these names.
INSTANTIATE_TEST_SUITE_P(Names, ExtensionTest,
                         ::testing::Values(ExtensionCase{"report.final.pdf", "pdf", "report.final"},
                                           ExtensionCase{"README", "README", "README"},
                                           ExtensionCase{"scan.pdf.pdf", "pdf", "scan"},
                                           ExtensionCase{"x.tar.gz", "gz", "x.tar"},
                                           ExtensionCase{"my.pdfs.pdf", "pdf", "mys"},
                                           ExtensionCase{"Photo.JPG", "JPG", "Photo"}),
                         [](const auto &info) { return std::to_string(info.index); });

} // namespace
