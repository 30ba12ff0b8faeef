/*
 * Tests how LocalFileCopy copies and moves single files, and how a folder download copies many
 * small files. Each file test fills in a LocalFileCopy::Watch (in-kernel or buffered transfer,
 * chunk size, progress callback, beforeRead hook, what to do with an existing file) and then calls
 * copy or moveInto. The beforeRead hooks change files at offset small, so the code runs while
 * something else touches the disk. The fsync replacement below lets a SyncsBeforeReplacing object
 * check that the destination was synced before it was replaced. ProgressPacer's timing is checked
 * on its own with fixed time points.
 */
#include "copyjobs/copy_jobs_fixture.h"
#include "controller/local_file_copy.h"
#include "controller/tasks/progress_pacer.h"
#include "support/syncs_before_replacing.h"
#include "support/unnamed_file_faults.h"
#include "utils/app_exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// The test program's syncs, watched.
extern "C" int fsync(int fd)
{
    // Forwards to SyncsBeforeReplacing::fsync and returns its result, so the syncs made during a
    // copy can be recorded and checked.
    return SyncsBeforeReplacing::fsync(fd);
}

namespace {

using namespace std::chrono_literals;
using Fixture = CopyJobsFixture;

// One copy: how the bytes move, what is copied, and how many chunks it takes
// when that is fixed (0: not checked).
struct ChunkCase {
    const char *name;
    bool inKernel;
    // Passed to Watch.chunkSize, so it sets how many bytes each reported step covers.
    qint64 chunkSize;
    qsizetype size;
    // Expected number of progress reports, which is one per chunk in the cases that set it.
    int chunks;
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const ChunkCase &c, std::ostream *os)
{
    *os << c.name;
}

class LocalFileCopyChunks : public Fixture, public ::testing::WithParamInterface<ChunkCase> {
};

TEST_P(LocalFileCopyChunks, CopiesEveryByteInOrderedChunksToANewNameAndOverAnOldFile)
{
    const ChunkCase &c = GetParam();
    const QByteArray bytes = randomBytes(c.size);
    const QString source = write("in/scan.bin", bytes);
    const QString replaced = write("out/scan.bin", "old scan");
    // Each case runs twice, once to a name nobody holds and once over the "old scan" file, so both
    // paths must produce the same bytes and reports.
    for (const QString &destination : {path("out/new.bin"), replaced}) {
        SCOPED_TRACE(destination.toStdString());
        std::vector<qint64> reported;
        LocalFileCopy::Watch watch;
        watch.inKernel = c.inKernel;
        watch.chunkSize = c.chunkSize;
        watch.progress = [&reported](qint64 written) { reported.push_back(written); };

        LocalFileCopy::copy(source, destination, watch);

        EXPECT_EQ(read(destination), bytes);
        // Progress figures are totals so far, so they may never go down.
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
        // An empty copy may report nothing at all, so having no report counts as 0 bytes written.
        EXPECT_EQ(reported.empty() ? 0 : reported.back(), bytes.size());
        if (c.chunks > 0) {
            EXPECT_EQ(int(reported.size()), c.chunks);
        }
    }
    // QDir::Hidden is needed so that a leftover hidden temporary file would also show up.
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), (QStringList{"new.bin", "scan.bin"}))
        << "no temporary file is left behind";
}

// The size used in the chunked cases is TaskFileCopy's chunk size.
constexpr qint64 small = TaskFileCopy::chunkSize;

// Worked example: with 3 * small + 7 bytes and chunkSize small there are three full chunks and one
// of 7 bytes, which makes 4 reports. With 2 * bufferSize + 5 bytes through the buffer there are
// two full buffers and then 5 bytes, which makes 3 reports. A zero chunk count skips the check.
INSTANTIATE_TEST_SUITE_P(
    CopyJobs, LocalFileCopyChunks,
    ::testing::Values(ChunkCase{"EmptyInKernel", true, LocalFileCopy::chunkSize, 0, 0},
                      ChunkCase{"EmptyThroughTheBuffer", false, LocalFileCopy::chunkSize, 0, 0},
                      ChunkCase{"SmallChunksInKernel", true, small, 3 * small + 7, 4},
                      ChunkCase{"SmallChunksThroughTheBuffer", false, small, 3 * small + 7, 4},
                      ChunkCase{"LargeChunkInKernel", true, LocalFileCopy::chunkSize, 2 * LocalFileCopy::bufferSize + 5, 0},
                      // Reads never hold more than the buffer, however large the chunk.
                      ChunkCase{"LargeChunkThroughTheBuffer", false, LocalFileCopy::chunkSize,
                                2 * LocalFileCopy::bufferSize + 5, 3}),
    [](const auto &info) { return std::string(info.param.name); });

// A source that grows or shrinks during the copy never replaces the old file.
struct ChangedSourceCase {
    const char *name;
    bool inKernel;
    bool grows;
};

void PrintTo(const ChangedSourceCase &c, std::ostream *os)
{
    *os << c.name;
}

class LocalFileCopyChangedSource : public Fixture, public ::testing::WithParamInterface<ChangedSourceCase> {
};

TEST_P(LocalFileCopyChangedSource, FailsAndKeepsTheOldFile)
{
    const ChangedSourceCase &c = GetParam();
    const QString source = write("in/scan.bin", randomBytes(4 * small));
    const QString destination = write("out/scan.bin", "old scan");
    LocalFileCopy::Watch watch;
    watch.inKernel = c.inKernel;
    watch.chunkSize = small;
    // At the second chunk (offset small) the source either gets 1000 more bytes or is cut to small
    // + 10 bytes. Either way its size no longer matches what the copy started with.
    watch.beforeRead = [&c](const QString &file, qint64 offset) {
        if (offset == small) {
            QFile changed(file);
            if (c.grows) {
                EXPECT_TRUE(changed.open(QIODevice::Append));
                changed.write(QByteArray(1000, 'x'));
            } else {
                EXPECT_TRUE(changed.resize(small + 10));
            }
        }
        return QString();
    };

    try {
        LocalFileCopy::copy(source, destination, watch);
        // Reached only if copy returns normally, and a normal return is itself a failure of this
        // test.
        ADD_FAILURE() << "the copy succeeded";
    } catch (const AppException &failure) {
        // The exact wording is checked, including the source path.
        EXPECT_EQ(failure.message(), "Cannot copy " + source + ": the file changed while it was copied");
    }
    // The old file must survive untouched, and no partial or temporary file may stay next to it.
    EXPECT_EQ(read(destination), "old scan");
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"scan.bin"});
}

INSTANTIATE_TEST_SUITE_P(CopyJobs, LocalFileCopyChangedSource,
                         ::testing::Values(ChangedSourceCase{"GrowsInKernel", true, true},
                                           ChangedSourceCase{"ShrinksInKernel", true, false},
                                           ChangedSourceCase{"GrowsThroughTheBuffer", false, true},
                                           ChangedSourceCase{"ShrinksThroughTheBuffer", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Fixture, AFileThatTakesTheNewNameDuringTheCopyIsReplaced)
{
    const QByteArray bytes = randomBytes(3 * small);
    const QString source = write("in/scan.bin", bytes);
    const QString destination = path("out/scan.bin");
    makeFolder("out");
    LocalFileCopy::Watch watch;
    watch.chunkSize = small;
    // The destination does not exist when the copy starts and appears after the first chunk. With
    // the default Watch.existing the copy must still take the name.
    watch.beforeRead = [&](const QString &, qint64 offset) {
        if (offset == small)
            write("out/scan.bin", "made meanwhile");
        return QString();
    };

    LocalFileCopy::copy(source, destination, watch);

    EXPECT_EQ(read(destination), bytes);
    // Only the finished copy holds the name, and no temporary file is left.
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"scan.bin"});
}

// What replaces a document is on the disk before it takes the name, so a
// crash just after cannot leave the document empty.
struct ReplacedCase {
    const char *name;
    // The file to replace is made only once the copy runs.
    bool madeMeanwhile;
};

void PrintTo(const ReplacedCase &c, std::ostream *os)
{
    *os << c.name;
}

class LocalFileCopyReplacing : public Fixture, public ::testing::WithParamInterface<ReplacedCase> {
};

TEST_P(LocalFileCopyReplacing, SyncsTheCopyBeforeItTakesTheName)
{
    const ReplacedCase &c = GetParam();
    const QByteArray bytes = randomBytes(3 * small);
    const QString source = write("in/scan.bin", bytes);
    const QString destination = path("out/scan.bin");
    makeFolder("out");
    if (!c.madeMeanwhile)
        write("out/scan.bin", "old scan");
    LocalFileCopy::Watch watch;
    watch.chunkSize = small;
    watch.beforeRead = [&](const QString &, qint64 offset) {
        if (c.madeMeanwhile && offset == small)
            write("out/scan.bin", "made meanwhile");
        return QString();
    };
    // Created before the copy runs so that it records the syncs the copy makes.
    const SyncsBeforeReplacing syncs(destination);

    LocalFileCopy::copy(source, destination, watch);

    EXPECT_EQ(read(destination), bytes);
    // Shows the copied bytes were synced before they replaced the old file, or the file made
    // meanwhile.
    EXPECT_TRUE(syncs.includesTheDestination());
}

INSTANTIATE_TEST_SUITE_P(CopyJobs, LocalFileCopyReplacing,
                         ::testing::Values(ReplacedCase{"AnOldFile", false}, ReplacedCase{"AFileMadeMeanwhile", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A move over a document is a rename, as fast as one, and still as careful
// as a copy: the old file gives way only to bytes on the disk, and its
// permissions stay.
TEST_F(Fixture, AMoveOverAFileSyncsFirstAndKeepsItsPermissions)
{
    const QByteArray bytes = randomBytes(3 * small);
    const QString source = write("in/scan.bin", bytes);
    const QString destination = write("out/scan.bin", "old scan");
    // Unusual permissions on the old file, so the test can tell whether the move keeps them or
    // takes the source's.
    ASSERT_EQ(::chmod(QFile::encodeName(destination).constData(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &before), 0);
    const SyncsBeforeReplacing syncs(destination);

    LocalFileCopy::moveInto(source, destination);

    EXPECT_EQ(read(destination), bytes);
    EXPECT_TRUE(syncs.includesTheDestination());
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(destination).constData(), &after), 0);
    // The 07777 mask keeps the setuid, setgid and sticky bits as well as the permission bits, so
    // all of them must come out as 0640.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // The same inode as the source proves the bytes were renamed into place rather than written
    // out again.
    EXPECT_EQ(after.st_ino, before.st_ino) << "renamed, not copied";
    EXPECT_FALSE(QFile::exists(source));
}

// Where the caller found no file, none is replaced: a file that holds the
// name, also one made while the copy runs, stays as it is, and the call
// says so. So too on a disk without unnamed files, where the copy is
// written under a hidden name first.
TEST_F(Fixture, KeepingAFileThatHoldsTheNameLeavesItAsItIs)
{
    using Existing = LocalFileCopy::Existing;
    const struct {
        const char *label;
        bool move;
        bool madeMeanwhile;
        // The errno that an open with O_TMPFILE fails with in this row.
        int unnamedFilesRefusal = 0; // of an open with O_TMPFILE; 0: it works
    } cases[] = {
        {"copy over a file there", false, false},
        {"copy over a file made meanwhile", false, true},
        {"move over a file there", true, false},
        {"copy over a file made meanwhile, no unnamed files (EOPNOTSUPP)", false, true, EOPNOTSUPP},
        {"copy over a file made meanwhile, no unnamed files (EISDIR)", false, true, EISDIR},
    };
    const QByteArray bytes = randomBytes(3 * small);
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        // The source and destination are set up again for each row, so every row starts from the
        // same files.
        const QString source = write("in/scan.bin", bytes);
        const QString destination = path("out/scan.bin");
        // Clears the "mine" file left by the previous row, so the rows that make it meanwhile
        // start with no file there.
        QFile::remove(destination);
        makeFolder("out");
        if (!row.madeMeanwhile)
            write("out/scan.bin", "mine");
        LocalFileCopy::Watch watch;
        watch.existing = Existing::keep;
        watch.chunkSize = small;
        watch.beforeRead = [&](const QString &, qint64 offset) {
            if (row.madeMeanwhile && offset == small)
                write("out/scan.bin", "mine");
            return QString();
        };

        // The fault lasts only for this row, and only when a refusal is set. It ends when the
        // optional is destroyed at the end of the iteration.
        std::optional<UnnamedFileFaults> unnamedFiles;
        if (row.unnamedFilesRefusal != 0)
            unnamedFiles.emplace(row.unnamedFilesRefusal);

        // With Existing::keep, finding the name taken must end in LocalFileCopy::NameTaken, both
        // for moveInto and for copy.
        if (row.move)
            EXPECT_THROW(LocalFileCopy::moveInto(source, destination, Existing::keep), LocalFileCopy::NameTaken);
        else
            EXPECT_THROW(LocalFileCopy::copy(source, destination, watch), LocalFileCopy::NameTaken);

        if (unnamedFiles) {
            // At least one refused open shows the copy really took the path that writes under a
            // hidden name.
            EXPECT_GE(unnamedFiles->refused(), 1);
        }
        EXPECT_EQ(read(destination), QByteArray("mine"));
        EXPECT_EQ(read(source), bytes) << "the source stays too";
        EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"scan.bin"});
    }
}

TEST(ProgressPacer, ShowsTheFirstFiguresAtOnceAndLaterOnesOnceAnInterval)
{
    // Turns a millisecond count into a point on the pacer's clock, so the times in this test are
    // fixed and exact.
    const auto at = [](std::chrono::milliseconds ms) { return ProgressPacer::Clock::time_point(ms); };
    ProgressPacer pacer;
    // Before anything has been delivered there is nothing to wait for.
    EXPECT_EQ(pacer.delayAt(at(1000ms)), 0ms) << "nothing shown yet";
    pacer.delivered(at(1000ms));
    // Figures arriving before the interval is over wait for its end.
    EXPECT_EQ(pacer.delayAt(at(1000ms)), ProgressPacer::interval);
    EXPECT_EQ(pacer.delayAt(at(1020ms)), ProgressPacer::interval - 20ms);
    // One microsecond short of the interval gives 1ms rather than 0, so the remaining wait is
    // rounded up to a whole millisecond.
    EXPECT_EQ(pacer.delayAt(at(1000ms) + ProgressPacer::interval - 1us), 1ms) << "never early";
    EXPECT_EQ(pacer.delayAt(at(1000ms) + ProgressPacer::interval), 0ms);
    // Long after the interval, figures are shown at once. The delivery that follows starts a new
    // interval from 5000ms.
    EXPECT_EQ(pacer.delayAt(at(5000ms)), 0ms);
    pacer.delivered(at(5000ms));
    EXPECT_EQ(pacer.delayAt(at(5001ms)), ProgressPacer::interval - 1ms);
    // An interval of at least about 33ms keeps deliveries to 30 or fewer per second.
    EXPECT_LE(1000ms / ProgressPacer::interval, 30) << "at most about 30 deliveries a second";
}

TEST_F(Fixture, AFolderOfManySmallFilesCopiesWhole)
{
    QStringList expected;
    QHash<QString, QByteArray> contents;
    // 400 files spread over 7 folders (i % 7). Every fifth file is empty, and the rest hold 1 + 13
    // * i bytes, for example 14 bytes for i = 1.
    for (int i = 0; i < 400; ++i) {
        const QString relative = QString("scans/%1/page-%2.txt").arg(i % 7).arg(i);
        const QByteArray bytes = randomBytes(i % 5 == 0 ? 0 : 1 + i * 13);
        write("in/" + relative, bytes);
        contents.insert(relative, bytes);
        expected.append(relative);
    }
    // The source folder is copied into out/scans as a folder named scans, so this older page sits
    // where page 3 will land and must be overwritten.
    write("out/scans/scans/3/page-3.txt", "an older page");
    const QString source = path("in/scans");

    // The download only runs once the gate opens, and settle then waits for the task to finish.
    manager.addDownloadTasks(path("out/scans"), {source});
    gate.openAll();
    ASSERT_TRUE(settle());

    const BackgroundTask task = manager.tasks().first();
    // Any error text from the task goes into the failure message.
    EXPECT_EQ(task.status, TaskStatus::completed) << task.error.value_or("").toStdString();
    EXPECT_EQ(task.progress, 1.0);
    EXPECT_EQ(task.totalBytes, 0);
    EXPECT_EQ(task.transferredBytes, 0);
    QStringList copied;
    // Walks every subfolder and includes hidden files, so a leftover temporary or an extra file
    // would make the two lists differ.
    QDirIterator it(path("out/scans"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(path("out/scans")).relativeFilePath(file);
        copied.append(relative);
        // A missing key yields an empty QByteArray, so an unexpected file fails here unless it is
        // empty.
        EXPECT_EQ(read(file), contents.value(relative)) << relative.toStdString();
    }
    copied.sort();
    expected.sort();
    EXPECT_EQ(copied, expected) << "every file once, no temporary file left";
}

} // namespace
