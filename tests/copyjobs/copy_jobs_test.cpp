/*
 * Exercises BackgroundTaskManager's copy jobs through CopyJobsFixture. Its CopyGate can hold,
 * release or fail each copy at a byte offset, so a test can look at the manager in the middle of a
 * copy. The tests cover scheduling, progress, empty and same-file sources, and failures that must
 * keep old destinations and leave no ".part" files. They also cover folders whose name is taken
 * during the copy, merging, link cycles, copies into themselves, retries by id and the text forms.
 * RenameFaults makes the no-replace rename refuse with a chosen errno.
 */
#include "copyjobs/copy_jobs_fixture.h"

#include "support/rename_faults_hooks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

// The test program's renames and links, refused as a disk without them
namespace {

using Fixture = CopyJobsFixture;

// Every entry under `folder`, relative, folders ending in "/".
QStringList treeOf(const QString &folder)
{
    QStringList entries;
    // Links are listed but not followed, so a link cycle cannot loop the walk. System includes
    // fifos, and the list is sorted for comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries.append(QDir(folder).relativeFilePath(info.filePath()) + (info.isDir() ? "/" : ""));
    }
    entries.sort();
    return entries;
}

TEST_F(Fixture, AtMostThreeCopiesRunAndTheNewestPendingJobStartsNext)
{
    bool allOnUiThread = true;
    // Records whether every changed signal arrives on the UI thread.
    QObject::connect(&manager, &ChangeNotifier::changed, &manager,
                     [&] { allOnUiThread = allOnUiThread && QThread::currentThread() == qApp->thread(); });
    QStringList sources;
    QHash<QString, QByteArray> contents;
    for (int i = 1; i <= 5; ++i) {
        // Each size differs by i, so every job's totalBytes is distinct.
        const QByteArray bytes = randomBytes(150 * 1024 + i);
        sources.append(write(QString("in/p%1.bin").arg(i), bytes));
        contents.insert(sources.last(), bytes);
        gate.hold(sources.last());
    }
    const QString out = makeFolder("out");

    manager.addUploadTasks(out, sources);

    ASSERT_EQ(manager.tasks().size(), 5);
    // A batch is put at the head newest path first, so p5 leads and p1 trails.
    EXPECT_EQ(manager.tasks().first().sourcePath, sources[4]) << "the last path is at the head";
    EXPECT_EQ(manager.tasks().last().sourcePath, sources[0]);
    for (int i : {4, 3, 2})
        EXPECT_EQ(statusOf(sources[i]), TaskStatus::inProgress) << i + 1;
    for (int i : {1, 0})
        EXPECT_EQ(statusOf(sources[i]), TaskStatus::pending) << i + 1;
    // The three running copies have actually reached the gate, not just been marked in progress.
    ASSERT_TRUE(waitForGate(3));

    // A later batch goes before the older jobs that still wait.
    const QByteArray laterBytes = randomBytes(70000);
    const QString later = write("in/later.bin", laterBytes);
    contents.insert(later, laterBytes);
    gate.hold(later);
    manager.addDownloadTasks(makeFolder("out2"), {later});
    // All three slots are taken, so the later batch waits.
    EXPECT_EQ(statusOf(later), TaskStatus::pending);

    gate.release(sources[3]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusOf(sources[3]) == TaskStatus::completed; }, 10000));
    // A freed slot goes to the later batch before the older pending p2.
    EXPECT_EQ(statusOf(later), TaskStatus::inProgress);
    EXPECT_EQ(statusOf(sources[1]), TaskStatus::pending);

    gate.release(sources[4]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusOf(sources[4]) == TaskStatus::completed; }, 10000));
    // The next freed slot goes to p2, the newest still pending, and p1 keeps waiting.
    EXPECT_EQ(statusOf(sources[1]), TaskStatus::inProgress);
    EXPECT_EQ(statusOf(sources[0]), TaskStatus::pending);

    gate.openAll();
    ASSERT_TRUE(settle());
    // No more than three copies were ever at the gate at once.
    EXPECT_EQ(gate.mostWaitingAtOnce(), 3);
    EXPECT_TRUE(allOnUiThread);
    EXPECT_FALSE(gate.passedOnUiThread()) << "the bytes are copied off the UI thread";
    for (const BackgroundTask &task : manager.tasks()) {
        EXPECT_EQ(task.status, TaskStatus::completed) << task.name.toStdString();
        EXPECT_EQ(task.progress, 1.0);
        EXPECT_EQ(task.totalBytes, contents[task.sourcePath].size());
        EXPECT_EQ(task.transferredBytes, task.totalBytes);
        EXPECT_EQ(read(task.destinationPath), contents[task.sourcePath]) << task.name.toStdString();
    }
    EXPECT_EQ(manager.tasks().first().type, TaskType::download);
    EXPECT_EQ(manager.tasks().first().destinationPath, path("out2/later.bin"));
    // Only the five copies are in out; no temporary file remains.
    EXPECT_EQ(treeOf(out), QStringList({"p1.bin", "p2.bin", "p3.bin", "p4.bin", "p5.bin"}))
        << "no temporary file is left behind";
}

TEST_F(Fixture, ProgressReachesTheUiThreadAfterEveryChunkAndEveryFile)
{
    constexpr qint64 chunk = TaskFileCopy::chunkSize;
    const QByteArray bytes = randomBytes(3 * chunk + 100);
    const QString file = write("in/scan.bin", bytes);
    const QString first = write("in/tree/a.txt", "a");
    const QString second = write("in/tree/b.txt", "b");
    // Held before its third read: two chunks are written.
    gate.hold(file, 2 * chunk);
    gate.hold(first);
    gate.hold(second);
    manager.addUploadTasks(path("out"), {file, path("in/tree")});
    ASSERT_TRUE(waitForGate(2));

    ASSERT_TRUE(QTest::qWaitFor([&] { return taskFor(file)->transferredBytes == 2 * chunk; }, 10000));
    EXPECT_EQ(taskFor(file)->totalBytes, bytes.size());
    // With size 3·chunk + 100, progress is 2·chunk / (3·chunk + 100).
    EXPECT_DOUBLE_EQ(taskFor(file)->progress, double(2 * chunk) / double(bytes.size()));
    EXPECT_EQ(taskFor(file)->status, TaskStatus::inProgress);

    // The folder job waits at whichever file it reached first.
    const QString reached = gate.waiting().contains(first) ? first : second;
    EXPECT_EQ(taskFor(path("in/tree"))->progress, 0.0);
    gate.release(reached);
    // A folder job counts files: one of two done gives 0.5, while its totalBytes stays 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return taskFor(path("in/tree"))->progress == 0.5; }, 10000));
    ASSERT_TRUE(waitForGate(2)) << "the other file of the folder is held next";
    EXPECT_EQ(taskFor(path("in/tree"))->totalBytes, 0);

    gate.openAll();
    ASSERT_TRUE(settle());
    EXPECT_EQ(taskFor(file)->transferredBytes, bytes.size());
    EXPECT_EQ(read(path("out/scan.bin")), bytes);
    EXPECT_EQ(taskFor(path("in/tree"))->progress, 1.0);
}

TEST_F(Fixture, EmptySourcesCompleteWithProgressOne)
{
    const QString emptyFile = write("in/empty.txt", {});
    const QString emptyFolder = makeFolder("in/nothing");
    gate.hold(emptyFile);
    manager.addUploadTasks(path("out"), {emptyFile, emptyFolder});

    ASSERT_TRUE(waitForGate(1));
    EXPECT_EQ(taskFor(emptyFile)->status, TaskStatus::inProgress);
    // Progress moves per chunk and an empty file has none, so it reads 0 until the job completes.
    EXPECT_EQ(taskFor(emptyFile)->progress, 0.0) << "no chunk arrives";
    EXPECT_EQ(taskFor(emptyFile)->totalBytes, 0);

    gate.release(emptyFile);
    ASSERT_TRUE(settle());
    for (const QString &source : {emptyFile, emptyFolder}) {
        EXPECT_EQ(taskFor(source)->status, TaskStatus::completed) << source.toStdString();
        EXPECT_EQ(taskFor(source)->progress, 1.0) << source.toStdString();
        EXPECT_EQ(taskFor(source)->totalBytes, 0);
    }
    EXPECT_TRUE(QFileInfo(path("out/empty.txt")).isFile());
    EXPECT_EQ(QFileInfo(path("out/empty.txt")).size(), 0);
    // The empty folder is still created at the destination.
    EXPECT_TRUE(QFileInfo(path("out/nothing")).isDir());
}

// Sources whose destination is the source itself: nothing may be emptied.
struct SameFileCase {
    const char *name;
    // Makes the files; gives the destination folder and the source.
    std::function<std::pair<QString, QString>(Fixture &)> arrange;
    // The entry that must stay as it was.
    const char *kept;
};

void PrintTo(const SameFileCase &c, std::ostream *os)
{
    *os << c.name;
}

class SameFileTest : public Fixture, public ::testing::WithParamInterface<SameFileCase> {
};

TEST_P(SameFileTest, CompletesWithoutTouchingTheFile)
{
    const QByteArray bytes = randomBytes(200 * 1024);
    write("docs/scan.pdf", bytes);
    // Returns the destination folder and the source, made so that the copy would land on the
    // source itself.
    const auto [destination, source] = GetParam().arrange(*this);
    const auto inodeOf = [this](const char *relative) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path(relative)).constData(), &st), 0) << relative;
        return st.st_ino;
    };
    // lstat gives the entry's own inode, so a rename-replacement would show as a changed inode
    // even with equal bytes.
    const ino_t keptInode = inodeOf(GetParam().kept);

    manager.addUploadTasks(destination, {source});
    ASSERT_TRUE(settle());

    const BackgroundTask task = manager.tasks().first();
    EXPECT_EQ(task.status, TaskStatus::completed) << task.error.value_or("").toStdString();
    EXPECT_EQ(task.progress, 1.0);
    EXPECT_EQ(read(path(GetParam().kept)), bytes);
    // The same inode shows the entry was neither replaced nor rewritten through a temporary file.
    EXPECT_EQ(inodeOf(GetParam().kept), keptInode) << "the file was not rewritten";
    EXPECT_EQ(treeOf(path("docs")).filter(".part"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    CopyJobs, SameFileTest,
    ::testing::Values(
        SameFileCase{"FileIntoItsOwnFolder",
                     [](Fixture &f) { return std::pair(f.path("docs"), f.path("docs/scan.pdf")); }, "docs/scan.pdf"},
        SameFileCase{"HardLinkInTheDestination",
                     [](Fixture &f) {
                         f.makeFolder("other");
                         // A second name for the same inode, so copying it into docs meets the
                         // very file being read.
                         EXPECT_EQ(::link(QFile::encodeName(f.path("docs/scan.pdf")).constData(),
                                          QFile::encodeName(f.path("other/scan.pdf")).constData()),
                                   0);
                         return std::pair(f.path("docs"), f.path("other/scan.pdf"));
                     },
                     "docs/scan.pdf"},
        SameFileCase{"DestinationLinksToTheSource",
                     [](Fixture &f) {
                         f.makeFolder("other");
                         // A symbolic link to the source: copying the source into other would land
                         // on the link, which must stay.
                         EXPECT_TRUE(QFile::link(f.path("docs/scan.pdf"), f.path("other/scan.pdf")));
                         return std::pair(f.path("other"), f.path("docs/scan.pdf"));
                     },
                     "other/scan.pdf"},
        SameFileCase{"FolderIntoItsOwnParent",
                     [](Fixture &f) { return std::pair(f.dir.path(), f.path("docs")); }, "docs/scan.pdf"}),
    [](const auto &info) { return std::string(info.param.name); });

// A read failure part-way must leave an existing destination as it was.
struct FailedCopyCase {
    const char *name;
    bool folderJob;
};

void PrintTo(const FailedCopyCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailedCopyTest : public Fixture, public ::testing::WithParamInterface<FailedCopyCase> {
};

TEST_P(FailedCopyTest, KeepsTheOldDestinationAndNoTemporaryFile)
{
    const QByteArray fresh = randomBytes(300 * 1024);
    const QString source = write("in/report.pdf", fresh);
    // A folder job copies "in" as a folder, so its report sits at out/in/report.pdf.
    const QString target = GetParam().folderJob ? write("out/in/report.pdf", "old report") : write("out/report.pdf", "old report");
    // The first chunk is read and then the read fails.
    gate.failFrom(source, TaskFileCopy::chunkSize, "device error");

    manager.addDownloadTasks(path("out"), {GetParam().folderJob ? path("in") : source});
    ASSERT_TRUE(settle());

    const BackgroundTask task = manager.tasks().first();
    EXPECT_EQ(task.status, TaskStatus::failed);
    EXPECT_EQ(task.error.value_or(""), "Cannot read " + source + ": device error");
    EXPECT_EQ(read(target), "old report");
    EXPECT_EQ(treeOf(QFileInfo(target).absolutePath()).filter(".part"), QStringList());
    if (!GetParam().folderJob) {
        EXPECT_EQ(task.totalBytes, fresh.size());
        // The figures of the last chunk that got through stay, so progress is chunkSize / size.
        EXPECT_EQ(task.transferredBytes, TaskFileCopy::chunkSize) << "the last figures stay";
        EXPECT_DOUBLE_EQ(task.progress, double(TaskFileCopy::chunkSize) / double(fresh.size()));
    } else {
        // A folder job counts files, not bytes, so totalBytes is 0.
        EXPECT_EQ(task.totalBytes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(CopyJobs, FailedCopyTest,
                         ::testing::Values(FailedCopyCase{"FileJob", false}, FailedCopyCase{"FolderJob", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A folder copied where nothing of its name is yet appears there whole or not
// at all: what a failed copy wrote goes with it.
TEST_F(Fixture, AFailedCopyOfAFolderToANewPlaceLeavesNothingThere)
{
    write("in/a.txt", "a");
    const QString failing = write("in/sub/b.txt", "b");
    write("in/sub/c.txt", "c");
    write("in/z.txt", "z");
    // Offset 0 fails on the first read of b.txt, while a.txt may already have been copied.
    gate.failFrom(failing, 0, "device error");

    manager.addDownloadTasks(path("out"), {path("in")});
    ASSERT_TRUE(settle());

    const BackgroundTask task = manager.tasks().first();
    EXPECT_EQ(task.status, TaskStatus::failed);
    EXPECT_EQ(task.error.value_or(""), "Cannot read " + failing + ": device error");
    // Even the files already copied are gone: nothing of the folder remains in out.
    EXPECT_EQ(treeOf(path("out")), QStringList());
}

// Something else takes the folder's name while the copy runs: the copy does
// not mix into it or replace it, fails saying so and takes away what it wrote.
// So too on a disk whose rename cannot refuse to replace; there a copy that
// meets nothing still takes its name.
struct NewcomerCase {
    const char *name;
    // Made under out/ while the copy waits; a folder when it ends in "/";
    // nothing when empty.
    const char *made;
    QStringList tree;
    // Zero uses the real rename. EINVAL makes the no-replace rename refuse, and ENOSYS makes it
    // look missing.
    int refusal = 0; // of the no-replace rename
};

void PrintTo(const NewcomerCase &c, std::ostream *os)
{
    *os << c.name;
}

class NameTakenMeanwhileTest : public Fixture, public ::testing::WithParamInterface<NewcomerCase> {
};

TEST_P(NameTakenMeanwhileTest, AFolderCopyFailsAndLeavesTheNewcomerAlone)
{
    const NewcomerCase &c = GetParam();
    const QString made = QString::fromUtf8(c.made);
    const QString file = write("in/a.txt", "a");
    std::optional<RenameFaults> renames;
    if (c.refusal != 0)
        renames.emplace(c.refusal);
    gate.hold(file);
    manager.addDownloadTasks(path("out"), {path("in")});
    ASSERT_TRUE(waitForGate(1));
    // With an empty name only out is made; nothing of the name "in" is there, so the copy must
    // still complete.
    if (made.isEmpty())
        makeFolder("out");
    else if (made.endsWith('/'))
        makeFolder("out/" + made);
    else
        write("out/" + made, "someone else's");
    // The newcomer is in place before the copy goes on.
    gate.release(file);
    ASSERT_TRUE(settle());

    const BackgroundTask task = manager.tasks().first();
    if (made.isEmpty()) {
        EXPECT_EQ(task.status, TaskStatus::completed) << task.error.value_or("").toStdString();
    } else {
        EXPECT_EQ(task.status, TaskStatus::failed);
        EXPECT_EQ(task.error.value_or(""),
                  "Cannot copy into " + path("out/in") + ": something of that name was made there meanwhile");
    }
    EXPECT_EQ(treeOf(path("out")), c.tree);
    if (!made.isEmpty() && !made.endsWith('/')) {
        // A newcomer file keeps its own content and is never overwritten.
        EXPECT_EQ(read(path("out/" + made)), "someone else's");
    }
    if (renames) {
        // The refusing rename was actually reached, so the other route ran.
        EXPECT_GE(renames->refused(), 1);
    }
}

// Three newcomers (a folder with a file, an empty folder, a file) run under the real rename and
// with the no-replace rename refused. Two of them also run with it missing. The two Nothing cases
// show that without a newcomer the folder still arrives whole under both refusals.
INSTANTIATE_TEST_SUITE_P(
    CopyJobs, NameTakenMeanwhileTest,
    ::testing::Values(NewcomerCase{"FolderWithAFile", "in/other.txt", {"in/", "in/other.txt"}},
                      NewcomerCase{"EmptyFolder", "in/", {"in/"}}, NewcomerCase{"File", "in", {"in"}},
                      NewcomerCase{"FolderWithAFileNoReplaceRefused", "in/other.txt", {"in/", "in/other.txt"}, EINVAL},
                      NewcomerCase{"EmptyFolderNoReplaceRefused", "in/", {"in/"}, EINVAL},
                      NewcomerCase{"FileNoReplaceRefused", "in", {"in"}, EINVAL},
                      NewcomerCase{"EmptyFolderNoRenameat2", "in/", {"in/"}, ENOSYS},
                      NewcomerCase{"FileNoRenameat2", "in", {"in"}, ENOSYS},
                      NewcomerCase{"NothingNoReplaceRefused", "", {"in/", "in/a.txt"}, EINVAL},
                      NewcomerCase{"NothingNoRenameat2", "", {"in/", "in/a.txt"}, ENOSYS}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Fixture, ReplacesAnExistingFileKeepingItsPermissionsAndMergesIntoAnExistingFolder)
{
    write("in/tree/a.txt", "new a");
    write("in/tree/sub/b.txt", "new b");
    const QString existing = write("out/tree/a.txt", "old a");
    write("out/tree/keep.txt", "kept");
    // The file to be replaced gets mode 0640, which its replacement must keep.
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0640), 0);
    const QString single = write("in/c.txt", "new c");
    write("out/c.txt", "old c");

    manager.addDownloadTasks(path("out"), {path("in/tree"), single});
    ASSERT_TRUE(settle());

    EXPECT_EQ(manager.completedTasks().size(), 2);
    EXPECT_EQ(read(path("out/tree/a.txt")), "new a");
    EXPECT_EQ(read(path("out/tree/sub/b.txt")), "new b");
    // keep.txt has no counterpart in the source and stays: folders merge rather than replace.
    EXPECT_EQ(read(path("out/tree/keep.txt")), "kept");
    EXPECT_EQ(read(path("out/c.txt")), "new c");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(existing).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No other entries appear: no temporary file and no extra folder.
    EXPECT_EQ(treeOf(path("out")), QStringList({"c.txt", "tree/", "tree/a.txt", "tree/keep.txt", "tree/sub/", "tree/sub/b.txt"}));
}

TEST_F(Fixture, AFolderCopyFollowsLinksButNeverRoundACycle)
{
    write("outside.txt", "outside");
    write("in/a.txt", "a");
    write("in/sub/b.txt", "b");
    write("in/sub/deeper/c.txt", "c");
    // loop points back at "in" and up at "in/sub", both of them cycles.
    ASSERT_TRUE(QFile::link(path("in"), path("in/sub/loop")));
    ASSERT_TRUE(QFile::link(path("in/sub"), path("in/sub/deeper/up")));
    ASSERT_TRUE(QFile::link(path("outside.txt"), path("in/linked.txt")));
    // A broken link and a fifo below have nothing to copy and do not appear in the result.
    ASSERT_TRUE(QFile::link(path("missing.txt"), path("in/broken.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("in/pipe")).constData(), 0600), 0);

    manager.addDownloadTasks(path("out"), {path("in")});
    ASSERT_TRUE(settle());

    const BackgroundTask task = manager.tasks().first();
    EXPECT_EQ(task.status, TaskStatus::completed) << task.error.value_or("").toStdString();
    EXPECT_EQ(task.progress, 1.0);
    EXPECT_EQ(task.totalBytes, 0) << "a folder job counts files";
    EXPECT_EQ(treeOf(path("out/in")),
              QStringList({"a.txt", "linked.txt", "sub/", "sub/b.txt", "sub/deeper/", "sub/deeper/c.txt"}));
    EXPECT_EQ(read(path("out/in/linked.txt")), "outside");
    // A link to a file is copied as a regular file with the target's content.
    EXPECT_FALSE(QFileInfo(path("out/in/linked.txt")).isSymLink());
}

struct IntoItselfCase {
    const char *name;
    // Gives the destination folder that is inside "in".
    std::function<QString(Fixture &)> destination;
    const char *shownDestination;
};

void PrintTo(const IntoItselfCase &c, std::ostream *os)
{
    *os << c.name;
}

class IntoItselfTest : public Fixture, public ::testing::WithParamInterface<IntoItselfCase> {
};

TEST_P(IntoItselfTest, IsRefusedWithoutWriting)
{
    write("in/sub/a.txt", "a");
    // The destination lies inside "in", directly or through a link.
    const QString destination = GetParam().destination(*this);
    const QStringList before = treeOf(dir.path());

    manager.addDownloadTasks(destination, {path("in")});
    ASSERT_TRUE(settle());

    const BackgroundTask task = manager.tasks().first();
    EXPECT_EQ(task.status, TaskStatus::failed);
    // The message names where the copy would have gone, destination plus "in".
    EXPECT_EQ(task.error.value_or(""), "Exception: Cannot copy a folder into itself: " + path(GetParam().shownDestination));
    // The refusal comes before any write: the whole tree is unchanged.
    EXPECT_EQ(treeOf(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    CopyJobs, IntoItselfTest,
    ::testing::Values(IntoItselfCase{"SubFolder", [](Fixture &f) { return f.path("in/sub"); }, "in/sub/in"},
                      IntoItselfCase{"LinkToASubFolder",
                                     [](Fixture &f) {
                                         // The path "shortcut" is not under "in" as text, but it
                                         // resolves into it, so it must be refused too.
                                         EXPECT_TRUE(QFile::link(f.path("in/sub"), f.path("shortcut")));
                                         return f.path("shortcut");
                                     },
                                     "shortcut/in"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Fixture, RetryActsOnTheNewestJobWithTheIdAndVanishedIdsDoNothing)
{
    // Same basename, same batch: the ids collide.
    const QString older = path("a/scan.pdf");
    const QString newer = path("b/scan.pdf");
    // Neither source exists yet, so both jobs fail at once.
    manager.addUploadTasks(makeFolder("out"), {older, newer});
    ASSERT_TRUE(settle());

    const QList<BackgroundTask> failed = manager.failedTasks();
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[0].id, failed[1].id);
    // An id is made from a prefix, an underscore and the name, so the basename shows at its end.
    EXPECT_TRUE(failed[0].id.endsWith("_scan.pdf"));
    // The newer path is at the head, so failed[0] is the job for b/scan.pdf.
    EXPECT_EQ(failed[0].error.value_or(""), "Exception: Source file not found: " + newer);
    EXPECT_EQ(failed[1].error.value_or(""), "Exception: Source file not found: " + older);

    write("a/scan.pdf", "older");
    write("b/scan.pdf", "newer");
    // Retrying the shared id restarts only the job at the head, the newer one, and clears its
    // error.
    manager.retryTask(failed[0].id);
    EXPECT_EQ(statusOf(newer), TaskStatus::inProgress);
    EXPECT_FALSE(taskFor(newer)->error.has_value());
    ASSERT_TRUE(settle());
    EXPECT_EQ(statusOf(newer), TaskStatus::completed);
    EXPECT_EQ(statusOf(older), TaskStatus::failed);
    EXPECT_EQ(manager.tasks().first().sourcePath, newer) << "a retried job keeps its place";
    EXPECT_EQ(read(path("out/scan.pdf")), "newer");

    // Now the failed one is the job the id finds; the completed one stays.
    manager.retryTask(failed[0].id);
    ASSERT_TRUE(settle());
    EXPECT_EQ(statusOf(older), TaskStatus::completed);
    // Both jobs copy to out/scan.pdf, so the later run's content wins.
    EXPECT_EQ(read(path("out/scan.pdf")), "older");

    manager.clearCompleted();
    EXPECT_TRUE(manager.tasks().isEmpty()) << "failed jobs are cleared too";
    QSignalSpy changes(&manager, &ChangeNotifier::changed);
    manager.retryTask(failed[0].id);
    // An id no job has any more starts nothing and emits no changed signal.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(manager.tasks().isEmpty());
}

TEST_F(Fixture, OverallProgressCountsOnlyUnfinishedJobsAndClearingSparesThem)
{
    // With no jobs the overall progress is 0.
    EXPECT_EQ(manager.overallProgress(), 0.0) << "no jobs";
    const QString held = write("in/held.bin", randomBytes(100000));
    const QString done = write("in/done.bin", "done");
    gate.hold(held);
    manager.addUploadTasks(path("out"), {held});
    // done.bin completes and missing.bin fails, while held.bin stays at the gate.
    manager.addUploadTasks(path("out"), {done, path("in/missing.bin")});
    ASSERT_TRUE(waitForGate(1));
    // Only the held job stays active once the other two have finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.activeCount() == 1; }, 10000));

    EXPECT_EQ(manager.completedTasks().size(), 1);
    EXPECT_EQ(manager.failedTasks().size(), 1);
    EXPECT_EQ(manager.overallProgress(), 0.0) << "the finished jobs do not count";
    EXPECT_TRUE(manager.hasActiveTasks());

    // Clears both finished jobs but never the one still running.
    manager.clearCompleted();
    ASSERT_EQ(manager.tasks().size(), 1);
    EXPECT_EQ(manager.tasks().first().sourcePath, held);
    EXPECT_EQ(manager.tasks().first().status, TaskStatus::inProgress);

    gate.release(held);
    ASSERT_TRUE(settle());
    // With every job finished the overall progress is 1.
    EXPECT_EQ(manager.overallProgress(), 1.0) << "only finished jobs";
    EXPECT_EQ(read(path("out/held.bin")).size(), 100000);
}

TEST(CopyJobTexts, TypesAndStatusesHaveTheirTextForms)
{
    EXPECT_EQ(taskTypeText(TaskType::upload), "TaskType.upload");
    EXPECT_EQ(taskTypeText(TaskType::download), "TaskType.download");
    EXPECT_EQ(taskStatusText(TaskStatus::pending), "TaskStatus.pending");
    EXPECT_EQ(taskStatusText(TaskStatus::inProgress), "TaskStatus.inProgress");
    EXPECT_EQ(taskStatusText(TaskStatus::completed), "TaskStatus.completed");
    EXPECT_EQ(taskStatusText(TaskStatus::failed), "TaskStatus.failed");

    // The trailing slash on the source is ignored: the name is its last part, the id is the last
    // argument, "_" and the name, and the destination is the folder joined with the name.
    const BackgroundTask task = BackgroundTask::create(TaskType::download, "/data/rec/Scans/", "/home/me/", 1700000000123);
    EXPECT_EQ(task.id, "1700000000123_Scans");
    EXPECT_EQ(task.name, "Scans");
    EXPECT_EQ(task.destinationPath, "/home/me/Scans");
    EXPECT_EQ(task.status, TaskStatus::pending);
    EXPECT_FALSE(task.error.has_value());
}

} // namespace
