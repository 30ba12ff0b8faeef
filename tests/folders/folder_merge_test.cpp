#include "folders/folders_fixture.h"

#include "support/run_task.h"
#include "support/syncs_before_replacing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

// The test program's syncs, watched.
extern "C" int fsync(int fd)
{
    return SyncsBeforeReplacing::fsync(fd);
}

namespace {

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
// theirs, whatever the answer, and the download says it was not written.
TEST_P(FolderMergeTest, AFileMadeWhileTheQuestionIsOpenIsNeverReplaced)
{
    const StorageBackend backend = GetParam();
    makeFolder(QStringLiteral("X-rays"));
    put(backend, folderPath(QStringLiteral("X-rays/scan.pdf")), QByteArrayLiteral("cloud scan"));
    put(backend, folderPath(QStringLiteral("X-rays/report.pdf")), QByteArrayLiteral("cloud report"));
    writeFile(local(QStringLiteral("scan.pdf")), QByteArrayLiteral("my scan"));
    for (const DifferingFiles answer : {DifferingFiles::keep, DifferingFiles::replace}) {
        SCOPED_TRACE(int(answer));
        QFile::remove(local(QStringLiteral("report.pdf")));
        writeFile(local(QStringLiteral("scan.pdf")), QByteArrayLiteral("my scan"));
        QStringList asked;
        const auto makeReport = [this] { writeFile(local(QStringLiteral("report.pdf")), QByteArrayLiteral("my report")); };

        const QString failure = failureOf(download(answering(answer, makeReport, asked)));

        EXPECT_EQ(asked, QStringList{QStringLiteral("scan.pdf")});
        EXPECT_EQ(failure, QStringLiteral("Exception: \"report.pdf\" in \"X-rays\": a file of that name was made there "
                                          "meanwhile and stays as it is"));
        const QMap<QString, QByteArray> files = filesUnder(local(QString()));
        EXPECT_EQ(files.value(QStringLiteral("report.pdf")), QByteArrayLiteral("my report"));
        EXPECT_EQ(files.value(QStringLiteral("scan.pdf")),
                  answer == DifferingFiles::replace ? QByteArrayLiteral("cloud scan") : QByteArrayLiteral("my scan"));
        EXPECT_EQ(cacheEntries(), QStringList());
    }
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
    writeFile(scan, QByteArrayLiteral("my scan"));
    ASSERT_EQ(::chmod(QFile::encodeName(scan).constData(), 0640), 0);
    const SyncsBeforeReplacing syncs(scan);
    QStringList asked;

    ASSERT_TRUE(runTask(download(answering(DifferingFiles::replace, {}, asked))));

    EXPECT_EQ(filesUnder(local(QString())).value(QStringLiteral("scan.pdf")), QByteArrayLiteral("cloud scan"));
    EXPECT_TRUE(syncs.includesTheDestination());
    EXPECT_EQ(modeOf(scan), 0640u);
}

// On a disk that ignores letter case "scans/a.txt" is the file "Scans/a.txt"
// the same download has just written; a link "scans" to "Scans" makes this
// disk answer the same. The later file never replaces the earlier one.
TEST_P(FolderMergeTest, AFileIsNeverWrittenOverOneTheSameDownloadWrote)
{
    const StorageBackend backend = GetParam();
    makeFolder(QStringLiteral("X-rays"));
    put(backend, folderPath(QStringLiteral("X-rays/Scans/a.txt")), QByteArrayLiteral("A"));
    put(backend, folderPath(QStringLiteral("X-rays/scans/a.txt")), QByteArrayLiteral("B"));
    const struct {
        const char *label;
        bool localCopy; // the local folder holds an a.txt of its own, replaced
    } cases[] = {{"new files", false}, {"replaced files", true}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        ASSERT_TRUE(QDir(local(QString())).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(local(QStringLiteral("Scans"))));
        ASSERT_TRUE(QFile::link(local(QStringLiteral("Scans")), local(QStringLiteral("scans"))));
        if (row.localCopy)
            writeFile(local(QStringLiteral("Scans/a.txt")), QByteArrayLiteral("mine"));
        QStringList asked;

        const QString failure = failureOf(download(answering(DifferingFiles::replace, {}, asked)));

        EXPECT_EQ(failure, QStringLiteral("Exception: \"scans/a.txt\" in \"X-rays\": the disk takes that name for "
                                          "\"Scans/a.txt\" of the same download, which stays as written"));
        EXPECT_EQ(filesUnder(local(QStringLiteral("Scans"))).value(QStringLiteral("a.txt")), QByteArrayLiteral("A"));
        if (row.localCopy) {
            EXPECT_EQ(asked, QStringList({QStringLiteral("Scans/a.txt"), QStringLiteral("scans/a.txt")}));
        }
        EXPECT_EQ(cacheEntries(), QStringList());
    }
}

// A file of the doctor's where the download has a folder is found by the
// comparison, before any question, and named as an item in the way; one
// made while the question is open is named so too, and nothing is written.
TEST_P(FolderMergeTest, AFileWhereTheDownloadHasAFolderIsNamedInTheWay)
{
    const StorageBackend backend = GetParam();
    makeFolder(QStringLiteral("X-rays"));
    put(backend, folderPath(QStringLiteral("X-rays/scan.pdf")), QByteArrayLiteral("cloud scan"));
    put(backend, folderPath(QStringLiteral("X-rays/2024/knee.jpg")), QByteArrayLiteral("knee"));
    const QString inTheWay = local(QStringLiteral("2024"));
    const QString expected = QStringLiteral("Exception: Cannot write %1: another item of that name is in the way").arg(inTheWay);
    const auto makeFile = [&] { writeFile(inTheWay, QByteArrayLiteral("a file")); };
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
                  (QMap<QString, QByteArray>{{QStringLiteral("2024"), QByteArrayLiteral("a file")},
                                             {QStringLiteral("scan.pdf"), QByteArrayLiteral("my scan")}}));
        EXPECT_EQ(cacheEntries(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FolderMergeTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

using FolderDownloadFailureTest = FoldersTest;

// A file that does not arrive is named as the doctor knows it, below the
// folder, with what went wrong; the rest of the text counts the others.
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
    } cases[] = {
        {"cut", {cut},
         "Exception: \"scan.pdf\" in \"Visits\": the server closed the connection"},
        {"refused below", {refused},
         "Exception: \"2024/knee.jpg\" in \"Visits\": the storage server answered 500"},
        {"both", {cut, refused},
         "Exception: \"scan.pdf\" in \"Visits\": the server closed the connection (and 1 more file)"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        storage.clearFaults();
        for (const FakeFault &fault : row.faults)
            storage.addFault(fault);
        QTemporaryDir target;

        EXPECT_EQ(failureOf(drive->downloadFolder(folderPath(QStringLiteral("Visits")), target.path(),
                                                  QStringLiteral("Visits"), notAsked())),
                  QString::fromUtf8(row.failure));
        EXPECT_TRUE(QDir(target.path()).isEmpty());
        EXPECT_EQ(cacheEntries(), QStringList());
    }
}

} // namespace
