#include "folders/folders_fixture.h"

#include "support/copy_faults.h"
#include "support/qstring_printer.h"
#include "support/rename_faults_hooks.h"
#include "support/run_task.h"
#include "support/syncs_before_replacing.h"
#include "support/write_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

// The test program's syncs, watched.
extern "C" int fsync(int fd)
{
    return SyncsBeforeReplacing::fsync(fd);
}

// Its copies inside the kernel, failing as a full or broken disk fails them.
extern "C" ssize_t copy_file_range(int a, off64_t *b, int c, off64_t *d, size_t e, unsigned f)
{
    return CopyFaults::copy_file_range(a, b, c, d, e, f);
}

// Its writes, failing as a disk that fills while a download arrives.
extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    return WriteFaults::write(fd, data, size);
}

namespace {

// Disks whose rename cannot refuse to replace, and one whose can (0).
const struct Disk {
    const char *label;
    int refusal;
    RenameFaults::Links links = RenameFaults::Links::work;
} disks[] = {
    {"no-replace rename", 0},
    {"no-replace refused (EINVAL)", EINVAL},
    {"no renameat2 (ENOSYS)", ENOSYS},
    {"no-replace refused, no hard links", EINVAL, RenameFaults::Links::refused},
};

std::optional<RenameFaults> renamesOf(const Disk &disk)
{
    if (disk.refusal == 0)
        return std::nullopt;
    return std::optional<RenameFaults>(std::in_place, disk.refusal, disk.links);
}

// The question of a folder download, answered with `answer` once `meanwhile`
// has run (the doctor at work while the question is open); it keeps the
// files it was asked about.
DifferingFilesQuestion answering(DifferingFiles answer, std::function<void()> meanwhile, QStringList &asked)
{
    return [answer, meanwhile, &asked](QStringList files) -> QCoro::Task<DifferingFiles> {
        asked = files;
        if (meanwhile)
            meanwhile();
        co_return answer;
    };
}

unsigned modeOf(const QString &path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

// A folder download that merges into a local X-rays the doctor keeps working in.
class FolderMergeTest : public FoldersOnBackend {
protected:
    QString local(const QString &below) const { return target.filePath(QStringLiteral("X-rays/") + below); }
    QCoro::Task<bool> download(DifferingFilesQuestion ask)
    {
        return drive->downloadFolder(folderPath(QStringLiteral("X-rays")), target.path(), QStringLiteral("X-rays"),
                                     std::move(ask));
    }

    QTemporaryDir target;
};

// The comparison found no report.pdf; one made while the doctor is asked is
// theirs, whatever the answer and the disk, and the download says it was not
// written.
TEST_P(FolderMergeTest, AFileMadeWhileTheQuestionIsOpenIsNeverReplaced)
{
    const StorageBackend backend = GetParam();
    makeFolder(QStringLiteral("X-rays"));
    put(backend, folderPath(QStringLiteral("X-rays/scan.pdf")), QByteArrayLiteral("cloud scan"));
    put(backend, folderPath(QStringLiteral("X-rays/report.pdf")), QByteArrayLiteral("cloud report"));
    writeFile(local(QStringLiteral("scan.pdf")), QByteArrayLiteral("my scan"));
    for (const Disk &disk : disks) {
        for (const DifferingFiles answer : {DifferingFiles::keep, DifferingFiles::replace}) {
            SCOPED_TRACE(std::string(disk.label) + (answer == DifferingFiles::keep ? ", keep" : ", replace"));
            QFile::remove(local(QStringLiteral("report.pdf")));
            writeFile(local(QStringLiteral("scan.pdf")), QByteArrayLiteral("my scan"));
            QStringList asked;
            const auto makeReport = [this] { writeFile(local(QStringLiteral("report.pdf")), QByteArrayLiteral("my report")); };
            const std::optional<RenameFaults> renames = renamesOf(disk);

            const QString failure = failureOf(download(answering(answer, makeReport, asked)));

            EXPECT_EQ(asked, QStringList{QStringLiteral("scan.pdf")});
            EXPECT_EQ(failure, QStringLiteral("Exception: \"report.pdf\" in \"X-rays\": a file of that name was made there "
                                              "meanwhile and stays as it is"));
            const QMap<QString, QByteArray> files = filesUnder(local(QString()));
            EXPECT_EQ(files.value(QStringLiteral("report.pdf")), QByteArrayLiteral("my report"));
            EXPECT_EQ(files.value(QStringLiteral("scan.pdf")),
                      answer == DifferingFiles::replace ? QByteArrayLiteral("cloud scan") : QByteArrayLiteral("my scan"));
            EXPECT_EQ(cacheEntries(), QStringList());
            // A cloud download moves its files into place.
            if (renames && backend == StorageBackend::cloud) {
                EXPECT_GE(renames->refused(), 1);
            }
        }
    }
}

// Where the rename cannot refuse to replace, a file another program makes
// at the very moment the download places report.pdf is theirs too.
TEST_P(FolderMergeTest, AFileMadeAsTheDownloadPlacesItsOwnIsNeverReplaced)
{
    const StorageBackend backend = GetParam();
    makeFolder(QStringLiteral("X-rays"));
    put(backend, folderPath(QStringLiteral("X-rays/report.pdf")), QByteArrayLiteral("cloud report"));
    // Without hard links the name is checked before the rename: a file made
    // between the two is not seen.
    for (const Disk &disk : {disks[1], disks[2]}) {
        SCOPED_TRACE(disk.label);
        ASSERT_TRUE(QDir(local(QString())).removeRecursively());
        std::optional<RenameFaults> renames = renamesOf(disk);
        bool made = false;
        renames->beforePlacing(local(QStringLiteral("report.pdf")), [&] {
            writeFile(local(QStringLiteral("report.pdf")), QByteArrayLiteral("my report"));
            made = true;
        });

        EXPECT_EQ(failureOf(download(notAsked())),
                  QStringLiteral("Exception: \"report.pdf\" in \"X-rays\": a file of that name was made there "
                                 "meanwhile and stays as it is"));

        EXPECT_TRUE(made);
        EXPECT_EQ(filesUnder(local(QString())).value(QStringLiteral("report.pdf")), QByteArrayLiteral("my report"));
        EXPECT_EQ(QDir(local(QString())).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".vandro-")),
                  QStringList());
        EXPECT_EQ(cacheEntries(), QStringList());
    }
}

// A local file of the cloud file's length that differs from it only far
// into it holds other bytes: the doctor is asked about it, and keeping it
// keeps it. One alike to its last byte is left as it is, unasked.
TEST_P(FolderMergeTest, AFileThatDiffersOnlyFarIntoItIsAskedAbout)
{
    const StorageBackend backend = GetParam();
    // Past the piece a comparison reads at a time.
    const QByteArray sharedStart(64 * 1024 + 1, 's');
    makeFolder(QStringLiteral("X-rays"));
    put(backend, folderPath(QStringLiteral("X-rays/scan.pdf")), sharedStart + "cloud scan");
    put(backend, folderPath(QStringLiteral("X-rays/knee.jpg")), sharedStart + "the knee");
    writeFile(local(QStringLiteral("scan.pdf")), sharedStart + "local scan");
    writeFile(local(QStringLiteral("knee.jpg")), sharedStart + "the knee");
    QStringList asked;

    EXPECT_TRUE(runTask(download(answering(DifferingFiles::keep, {}, asked))));

    EXPECT_EQ(asked, QStringList{QStringLiteral("scan.pdf")});
    const QMap<QString, QByteArray> files = filesUnder(local(QString()));
    EXPECT_EQ(files.value(QStringLiteral("scan.pdf")), sharedStart + "local scan");
    EXPECT_EQ(files.value(QStringLiteral("knee.jpg")), sharedStart + "the knee");
    EXPECT_EQ(cacheEntries(), QStringList());
}

// Replacing the doctor's file is safe against a crash just after, and does
// not open it to others: the new bytes are on the disk before they take its
// name, and the file keeps its permissions.
TEST_P(FolderMergeTest, AReplacedFileIsOnTheDiskBeforeItTakesTheNameAndKeepsItsPermissions)
{
    const StorageBackend backend = GetParam();
    makeFolder(QStringLiteral("X-rays"));
    put(backend, folderPath(QStringLiteral("X-rays/scan.pdf")), QByteArrayLiteral("cloud scan"));
    const QString scan = local(QStringLiteral("scan.pdf"));
    for (const Disk &disk : disks) {
        SCOPED_TRACE(disk.label);
        writeFile(scan, QByteArrayLiteral("my scan"));
        ASSERT_EQ(::chmod(QFile::encodeName(scan).constData(), 0640), 0);
        const SyncsBeforeReplacing syncs(scan);
        QStringList asked;
        const std::optional<RenameFaults> renames = renamesOf(disk);

        ASSERT_TRUE(runTask(download(answering(DifferingFiles::replace, {}, asked))));

        EXPECT_EQ(filesUnder(local(QString())).value(QStringLiteral("scan.pdf")), QByteArrayLiteral("cloud scan"));
        EXPECT_TRUE(syncs.includesTheDestination());
        EXPECT_EQ(modeOf(scan), 0640u);
    }
}

// On a disk that ignores letter case "scans/a.txt" is the file "Scans/a.txt"
// the same download has just written; a link "scans" to "Scans" makes this
// disk answer the same. The later file never replaces the earlier one. A
// link of the doctor's to a file the download replaces is no such name: it
// gives way to a file of its own, as any link in a file's place.
TEST_P(FolderMergeTest, AFileIsNeverWrittenOverOneTheSameDownloadWrote)
{
    const StorageBackend backend = GetParam();
    makeFolder(QStringLiteral("X-rays"));
    put(backend, folderPath(QStringLiteral("X-rays/Scans/a.txt")), QByteArrayLiteral("A"));
    put(backend, folderPath(QStringLiteral("X-rays/scans/a.txt")), QByteArrayLiteral("B"));
    put(backend, folderPath(QStringLiteral("X-rays/knee.jpg")), QByteArrayLiteral("cloud knee"));
    put(backend, folderPath(QStringLiteral("X-rays/shortcut.jpg")), QByteArrayLiteral("cloud shortcut"));
    const struct {
        const char *label;
        bool localCopy;  // the local folder holds an a.txt of its own, replaced
        bool linkToFile; // and a knee.jpg with a link shortcut.jpg to it, both replaced
    } cases[] = {{"new files", false, false}, {"replaced files", true, false}, {"a link to a replaced file", false, true}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        ASSERT_TRUE(QDir(local(QString())).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(local(QStringLiteral("Scans"))));
        ASSERT_TRUE(QFile::link(local(QStringLiteral("Scans")), local(QStringLiteral("scans"))));
        if (row.localCopy)
            writeFile(local(QStringLiteral("Scans/a.txt")), QByteArrayLiteral("mine"));
        if (row.linkToFile) {
            writeFile(local(QStringLiteral("knee.jpg")), QByteArrayLiteral("my knee"));
            ASSERT_TRUE(QFile::link(local(QStringLiteral("knee.jpg")), local(QStringLiteral("shortcut.jpg"))));
        }
        QStringList asked;

        const QString failure = failureOf(download(answering(DifferingFiles::replace, {}, asked)));

        EXPECT_EQ(failure, QStringLiteral("Exception: \"scans/a.txt\" in \"X-rays\": the disk takes that name for "
                                          "\"Scans/a.txt\" of the same download, which stays as written"));
        EXPECT_EQ(filesUnder(local(QStringLiteral("Scans"))).value(QStringLiteral("a.txt")), QByteArrayLiteral("A"));
        if (row.localCopy) {
            EXPECT_EQ(asked, QStringList({QStringLiteral("Scans/a.txt"), QStringLiteral("scans/a.txt")}));
        }
        if (row.linkToFile) {
            EXPECT_EQ(asked, QStringList({QStringLiteral("knee.jpg"), QStringLiteral("shortcut.jpg")}));
            EXPECT_FALSE(QFileInfo(local(QStringLiteral("shortcut.jpg"))).isSymLink());
        }
        const QMap<QString, QByteArray> files = filesUnder(local(QString()));
        EXPECT_EQ(files.value(QStringLiteral("knee.jpg")), QByteArrayLiteral("cloud knee"));
        EXPECT_EQ(files.value(QStringLiteral("shortcut.jpg")), QByteArrayLiteral("cloud shortcut"));
        EXPECT_EQ(cacheEntries(), QStringList());
    }
}

// A file of the doctor's where the download has a folder is found by the
// comparison, before any question, and named as an item in the way, below
// the folder as the doctor knows it; one made while the question is open is
// named so too, and nothing is written.
TEST_P(FolderMergeTest, AFileWhereTheDownloadHasAFolderIsNamedInTheWay)
{
    const StorageBackend backend = GetParam();
    makeFolder(QStringLiteral("X-rays"));
    put(backend, folderPath(QStringLiteral("X-rays/scan.pdf")), QByteArrayLiteral("cloud scan"));
    put(backend, folderPath(QStringLiteral("X-rays/2024 March/Deep/knee.jpg")), QByteArrayLiteral("knee"));
    const QString inTheWay = local(QStringLiteral("2024 March/Deep"));
    const QString expected = QStringLiteral(
        "Exception: \"2024 March/Deep\" in \"X-rays\": another item of that name is in the way");
    const auto makeFile = [&] {
        ASSERT_TRUE(QDir().mkpath(local(QStringLiteral("2024 March"))));
        writeFile(inTheWay, QByteArrayLiteral("a file"));
    };
    const struct {
        const char *label;
        bool meanwhile; // made while the doctor is asked, else before
    } cases[] = {{"before the comparison", false}, {"while the question is open", true}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        ASSERT_TRUE(QDir(local(QString())).removeRecursively());
        writeFile(local(QStringLiteral("scan.pdf")), QByteArrayLiteral("my scan"));
        QStringList asked;
        DifferingFilesQuestion ask = answering(DifferingFiles::replace, makeFile, asked);
        if (!row.meanwhile) {
            makeFile();
            ask = notAsked();
        }

        EXPECT_EQ(failureOf(download(ask)), expected);

        EXPECT_EQ(filesUnder(local(QString())),
                  (QMap<QString, QByteArray>{{QStringLiteral("2024 March/Deep"), QByteArrayLiteral("a file")},
                                             {QStringLiteral("scan.pdf"), QByteArrayLiteral("my scan")}}));
        EXPECT_EQ(cacheEntries(), QStringList());
    }
}

// Every file the disk refuses as the download places it (full, say) is
// named below the folder as the doctor knows it, with the reason in plain
// words, never a path; the doctor's own files of those names stay whole,
// and nothing is left half written.
TEST_P(FolderMergeTest, AFileTheDiskRefusesIsNamedWithTheReasonInPlainWords)
{
    const StorageBackend backend = GetParam();
    makeFolder(QStringLiteral("X-rays"));
    const QStringList refused{QStringLiteral("b.pdf"), QStringLiteral("knee/c.pdf")};
    for (const QString &file : refused)
        put(backend, folderPath(QStringLiteral("X-rays/") + file), QByteArrayLiteral("cloud ") + file.toUtf8());
    const struct {
        const char *label;
        int error;
        const char *reason;
        bool replacing = false; // over the doctor's b.pdf and c.pdf
    } cases[] = {
        {"full", ENOSPC, "no space left on the disk"},
        {"full, replacing", ENOSPC, "no space left on the disk", true},
        {"over quota", EDQUOT, "the disk quota is used up"},
        {"not permitted", EACCES, "no permission to write there"},
        {"refused", EPERM, "no permission to write there"},
        {"read-only", EROFS, "the disk is read-only"},
        {"broken", EIO, "the disk failed to read or write"},
        {"anything else", EMFILE, "too many open files"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        // The folder's own data is there already; only b.pdf and c.pdf are written.
        ASSERT_TRUE(QDir(local(QString())).removeRecursively());
        ASSERT_TRUE(runTask(download(notAsked())));
        for (const QString &file : refused) {
            if (row.replacing)
                writeFile(local(file), QByteArrayLiteral("my ") + file.toUtf8());
            else
                ASSERT_TRUE(QFile::remove(local(file)));
        }
        QStringList asked;
        // The cache of a cloud download lies on another disk than the
        // doctor's folder: its files are copied there.
        std::optional<RenameFaults> renames;
        if (backend == StorageBackend::cloud)
            renames.emplace(EXDEV);
        const CopyFaults copies(row.error);

        const QString failure = failureOf(download(answering(DifferingFiles::replace, {}, asked)));

        EXPECT_EQ(failure, QStringLiteral("Exception: \"b.pdf\", \"knee/c.pdf\" in \"X-rays\": %1")
                               .arg(QString::fromUtf8(row.reason)));
        EXPECT_GE(copies.failed(), 2);
        for (const QString &file : refused) {
            EXPECT_EQ(filesUnder(local(QString())).value(file),
                      row.replacing ? QByteArrayLiteral("my ") + file.toUtf8() : QByteArray());
            const QDir folder = QFileInfo(local(file)).dir();
            EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".vandro-")), QStringList());
        }
        EXPECT_EQ(cacheEntries(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FolderMergeTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

using FolderDownloadFailureTest = FoldersTest;

// Every file that does not arrive is named as the doctor knows it, below
// the folder, with what went wrong.
TEST_F(FolderDownloadFailureTest, NamesTheFileBelowTheFolderAndWhatWentWrong)
{
    useBackend(StorageBackend::cloud);
    makeFolder(QStringLiteral("Visits"));
    put(StorageBackend::cloud, folderPath(QStringLiteral("Visits/scan.pdf")), QByteArray(64, 's'));
    put(StorageBackend::cloud, folderPath(QStringLiteral("Visits/2024/knee.jpg")), QByteArrayLiteral("knee"));
    FakeFault cut; // the bytes, after the metadata
    cut.method = "GET";
    cut.pathPattern = objectPattern(folderPath(QStringLiteral("Visits/scan.pdf")).toStdString());
    cut.nth = 2;
    cut.cutAfterBytes = 10;
    FakeFault refused;
    refused.method = "GET";
    refused.pathPattern = objectPattern(folderPath(QStringLiteral("Visits/2024/knee.jpg")).toStdString());
    refused.status = 500;
    const struct {
        const char *label;
        std::vector<FakeFault> faults;
        const char *failure;
        const char *object = nullptr; // stored below Visits for this case only
    } cases[] = {
        {"cut", {cut},
         "Exception: \"scan.pdf\" in \"Visits\": the server closed the connection"},
        {"refused below", {refused},
         "Exception: \"2024/knee.jpg\" in \"Visits\": the storage server answered 500"},
        {"both", {cut, refused},
         "Exception: \"scan.pdf\" in \"Visits\": the server closed the connection; \"2024/knee.jpg\" in \"Visits\": "
         "the storage server answered 500"},
        // Shown on one line, the control character written out.
        {"a name with a line break", {},
         "Exception: \"2024/x-ray\\n\\x1b[2Jleft.jpg\" in \"Visits\": A name cannot contain control characters",
         "2024/x-ray\n\x1b[2Jleft.jpg"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        storage.clearFaults();
        for (const FakeFault &fault : row.faults)
            storage.addFault(fault);
        const QString object = row.object ? folderPath(QStringLiteral("Visits/") + QString::fromUtf8(row.object)) : QString();
        if (row.object)
            put(StorageBackend::cloud, object, QByteArrayLiteral("x-ray"));
        QTemporaryDir target;

        EXPECT_EQ(failureOf(drive->downloadFolder(folderPath(QStringLiteral("Visits")), target.path(),
                                                  QStringLiteral("Visits"), notAsked())),
                  QString::fromUtf8(row.failure));
        EXPECT_TRUE(QDir(target.path()).isEmpty());
        EXPECT_EQ(cacheEntries(), QStringList());
        if (row.object)
            storage.removeObject(object.toStdString());
    }
}

// A disk that fills while one file downloads, in the cache where a cloud
// file arrives first or in the folder the doctor chose for a file of the
// device, names the doctor's
// file in its folder with the reason in plain words: never the path where
// the bytes were going, nor the system's words.
TEST_F(FolderDownloadFailureTest, ADiskThatFillsAsOneFileDownloadsNamesTheFile)
{
    struct Row {
        const char *label;
        StorageBackend backend;
        const char *folder;
    } rows[] = {
        {"cloud: the cache fills as the file arrives", StorageBackend::cloud, "Scans"},
        {"device: the chosen folder fills as the file is copied there", StorageBackend::device, "Labs"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        useBackend(row.backend);
        const QString folder = QString::fromUtf8(row.folder);
        makeFolder(folder);
        const QString file = folderPath(folder + QStringLiteral("/scan 1.pdf"));
        put(row.backend, file, QByteArrayLiteral("%PDF scan"));
        QTemporaryDir chosen;
        std::optional<WriteFaults> cacheFull;
        std::optional<CopyFaults> chosenFull;
        // A cloud file that cannot arrive fails before the doctor is asked
        // where to put it.
        if (row.backend == StorageBackend::cloud) {
            cacheFull.emplace(ENOSPC, cache.path());
        } else {
            fileDialogs.answer({chosen.filePath(QStringLiteral("scan.pdf"))});
            chosenFull.emplace(ENOSPC);
        }
        QObject page;

        const FileTransfers::DownloadOutcome outcome = runTask(drive->downloadFile(&page, QStringLiteral("scan 1.pdf"), file));

        EXPECT_EQ(outcome.status, FileTransfers::DownloadStatus::failed);
        EXPECT_EQ(outcome.failure,
                  QStringLiteral("Exception: \"scan 1.pdf\" in \"%1\": no space left on the disk").arg(folder));
        EXPECT_GE(cacheFull ? cacheFull->failed() : chosenFull->failed(), 1);
        EXPECT_EQ(QDir(chosen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(cacheEntries(), QStringList());
    }
}

// A disk that fills while a folder downloads (its files arrive in the cache
// before they are placed) names each of the doctor's files that did not
// arrive, in the folder as the doctor knows it, with the reason in plain
// words; a folder's marker is named as its folder, which could not be made.
// Never a path of the cache, nor the system's words.
TEST_F(FolderDownloadFailureTest, ADiskThatFillsNamesTheDoctorsFilesAndFoldersThatDidNotArrive)
{
    useBackend(StorageBackend::cloud);
    makeFolder(QStringLiteral("Labs"));
    put(StorageBackend::cloud, folderPath(QStringLiteral("Labs/blood.pdf")), QByteArrayLiteral("blood"));
    put(StorageBackend::cloud, folderPath(QStringLiteral("Labs/2024/.keep")), QByteArray(1, '\0'), "text/plain");
    put(StorageBackend::cloud, folderPath(QStringLiteral("Labs/2024/x-ray.jpg")), QByteArrayLiteral("x-ray"));
    QTemporaryDir target;
    const WriteFaults full(ENOSPC, cache.path());

    const QString failure = failureOf(drive->downloadFolder(folderPath(QStringLiteral("Labs")), target.path(),
                                                            QStringLiteral("Labs"), notAsked()));

    EXPECT_EQ(failure, QStringLiteral("Exception: \"Labs\" in \"%1\", \"2024\" in \"Labs\": the folder could not be made "
                                      "(no space left on the disk); \"blood.pdf\", \"2024/x-ray.jpg\" in \"Labs\": no "
                                      "space left on the disk")
                           .arg(QFileInfo(target.path()).fileName()));
    EXPECT_GE(full.failed(), 4);
    EXPECT_TRUE(QDir(target.path()).isEmpty());
    EXPECT_EQ(cacheEntries(), QStringList());
}

} // namespace
