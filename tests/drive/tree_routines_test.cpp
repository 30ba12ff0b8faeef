/*
 * Exercises the routines that copy, delete and move folder trees on the device and in the cloud
 * store. Device tests work inside a fresh temporary folder and compare sorted listings.
 * RenameFaults and CopyFaults make renames and in-kernel copies fail on demand, which forces
 * cross-disk moves, full disks and folders made by another program mid-move. Cloud tests run a
 * CloudTree over DriveTest's fake storage server, with held, cut or failing requests, to check
 * paging, staging in the cache folder, refusals and partial deletes. Drive-level tests check that
 * deletePatients passes the routines' failure text on and stops loading.
 */
#include "drive/drive_fixture.h"
#include "support/copy_faults.h"
#include "support/qstring_printer.h"
#include "support/rename_faults_hooks.h"

#include "controller/cloud_tree.h"
#include "controller/device_tree.h"
#include "utils/app_exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <optional>

// The program's copies inside the kernel, failing as a disk that fills.
extern "C" ssize_t copy_file_range(int a, off64_t *b, int c, off64_t *d, size_t e, unsigned f)
{
    // Defined in the test program, this symbol is bound before the C library's, so every call the
    // copy routines make reaches CopyFaults with its arguments unchanged.
    return CopyFaults::copy_file_range(a, b, c, d, e, f);
}

namespace {

// Makes the parent folders first, so a path of any depth can be written. An ASSERT that fails here
// ends only this helper, not the calling test, though the failure is still recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so it compares equal to an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesUnder(const QString &root)
{
    QStringList entries;
    // Takes hidden and system entries too and does not descend through links, so a link to a
    // folder shows as one entry and nothing behind it is listed.
    QDirIterator all(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (all.hasNext())
        entries.append(QDir(root).relativeFilePath(all.next()));
    // The sort is case-sensitive, so upper case comes before lower case: ".keep", "Scans", "a.pdf"
    // is the order the expected lists are written in.
    entries.sort();
    return entries;
}

class DeviceTreeTest : public ::testing::Test {
protected:
    // Each test gets its own QTemporaryDir, which is removed with everything in it when the
    // fixture is destroyed.
    QString path(const QString &relative) const { return dir.filePath(relative); }
    QTemporaryDir dir;
};

// The copy merges into an existing target. A file of the same name is overwritten, a file only in
// the target stays, and empty folders and hidden files come along. Both links are skipped, so
// nothing from the outside folder appears in the target.
TEST_F(DeviceTreeTest, CopyTakesFoldersAndRegularFilesAndFollowsNoLink)
{
    writeFile(path("outside/secret.txt"), "secret");
    writeFile(path("src/.keep"), QByteArray());
    writeFile(path("src/a.pdf"), "a");
    writeFile(path("src/Scans/b.bin"), QByteArray(200000, 'b'));
    ASSERT_TRUE(QDir().mkpath(path("src/empty")));
    ASSERT_TRUE(QFile::link(path("outside"), path("src/linked-folder")));
    ASSERT_TRUE(QFile::link(path("outside/secret.txt"), path("src/linked-file")));
    writeFile(path("dst/a.pdf"), "old a");
    writeFile(path("dst/other.txt"), "other");

    DeviceTree::_copyFolderRecursiveDevice(path("src"), path("dst"));

    EXPECT_EQ(entriesUnder(path("dst")), (QStringList{".keep", "Scans", "Scans/b.bin", "a.pdf", "empty", "other.txt"}));
    EXPECT_EQ(readFile(path("dst/a.pdf")), QByteArray("a"));
    EXPECT_EQ(readFile(path("dst/Scans/b.bin")), QByteArray(200000, 'b'));
    EXPECT_EQ(readFile(path("dst/other.txt")), QByteArray("other"));
}

// A regular file standing where a source folder must go stops the copy. The message starts with
// "Cannot copy" and the source subfolder's path, and the blocking file keeps its bytes.
TEST_F(DeviceTreeTest, CopyStopsAtAFileItCannotPlace)
{
    writeFile(path("src/Scans/b.bin"), "b");
    writeFile(path("dst/Scans"), "a file where the folder goes");
    try {
        DeviceTree::_copyFolderRecursiveDevice(path("src"), path("dst"));
        ADD_FAILURE() << "copied";
    } catch (const AppException &failure) {
        EXPECT_TRUE(failure.message().startsWith(QStringLiteral("Cannot copy ") + path("src/Scans") + QStringLiteral(": ")))
            << failure.message().toStdString();
    }
    EXPECT_EQ(readFile(path("dst/Scans")), QByteArray("a file where the folder goes"));
}

TEST_F(DeviceTreeTest, DeleteRemovesLinksNotWhatTheyPointTo)
{
    writeFile(path("outside/secret.txt"), "secret");
    writeFile(path("tree/Scans/a.pdf"), "a");
    ASSERT_TRUE(QFile::link(path("outside"), path("tree/Scans/linked-folder")));
    ASSERT_TRUE(QFile::link(path("outside"), path("link-to-tree")));

    // The link inside the tree goes with the tree, while the folder it points to stays.
    DeviceTree::_deleteFolderRecursiveDevice(path("tree"));
    // A path that does not exist raises nothing; an exception escaping here would fail the test.
    DeviceTree::_deleteFolderRecursiveDevice(path("missing"));
    // A link to a folder, given as the root, is removed as a link, and its target stays.
    DeviceTree::_deleteFolderRecursiveDevice(path("link-to-tree"));

    EXPECT_EQ(entriesUnder(dir.path()), (QStringList{"outside", "outside/secret.txt"}));
}

TEST_F(DeviceTreeTest, DeleteNamesWhatItCouldNotDelete)
{
    writeFile(path("tree/a.pdf"), "a");
    writeFile(path("tree/Scans/stuck.pdf"), "stuck");
    // The test is skipped when Immutable reports that it could not set its flag on the file.
    const Immutable stuck(path("tree/Scans/stuck.pdf"));
    if (!stuck.isSet())
        GTEST_SKIP() << "files cannot be made undeletable here";
    try {
        DeviceTree::_deleteFolderRecursiveDevice(path("tree"));
        ADD_FAILURE() << "reported success";
    } catch (const AppException &failure) {
        // The message counts what stayed, names it relative to the tree together with the tree's
        // own folder name, and gives the reason. The listing after it shows the rest of the tree
        // was still deleted.
        EXPECT_EQ(failure.message(),
                  QStringLiteral("Could not delete 1 item: \"Scans/stuck.pdf\" in \"tree\": no permission to write there"));
    }
    EXPECT_EQ(entriesUnder(path("tree")), (QStringList{"Scans", "Scans/stuck.pdf"}));
}

TEST_F(DeviceTreeTest, MoveRenamesAndRefusesAnExistingTarget)
{
    writeFile(path("42/Anna/.keep"), QByteArray());
    writeFile(path("42/Anna/Scans/a.pdf"), "a");
    writeFile(path("42/Bob/.keep"), QByteArray());

    // The third argument is the message thrown when the new name is taken. The refused move leaves
    // the source untouched.
    EXPECT_THROW(DeviceTree::moveFolder(path("42/Anna"), path("42/Bob"), QStringLiteral("taken")), AppException);
    EXPECT_EQ(readFile(path("42/Anna/Scans/a.pdf")), QByteArray("a"));

    DeviceTree::moveFolder(path("42/Anna"), path("42/Carl"), QStringLiteral("taken"));
    EXPECT_FALSE(QFileInfo::exists(path("42/Anna")));
    EXPECT_EQ(entriesUnder(path("42/Carl")), (QStringList{".keep", "Scans", "Scans/a.pdf"}));
}

// A folder another program makes under the new name while the move runs
// is never merged with or replaced by the moved one, also where the disk
// cannot refuse to replace (NFS, a kernel without the no-replace rename).
class DeviceTreeMoveRace : public DeviceTreeTest, public ::testing::WithParamInterface<int> {};

// The hook makes the newcomer just before the move places its folder under the new name. The move
// must then fail and leave both trees as they were, with the newcomer holding only its own file.
TEST_P(DeviceTreeMoveRace, AFolderMadeAsTheMovePlacesItsOwnStaysAsItIs)
{
    writeFile(path("42/Anna/Scans/a.pdf"), "Anna's scan");
    writeFile(path("42/Anna/notes.txt"), "Anna's notes");
    RenameFaults faults(GetParam());
    faults.beforePlacing(path("42/Carl"), [this] { writeFile(path("42/Carl/notes.txt"), "Carl's notes"); });

    EXPECT_THROW(DeviceTree::moveFolder(path("42/Anna"), path("42/Carl"), QStringLiteral("taken")), AppException);

    EXPECT_EQ(entriesUnder(path("42/Carl")), QStringList{"notes.txt"});
    EXPECT_EQ(readFile(path("42/Carl/notes.txt")), QByteArray("Carl's notes"));
    EXPECT_EQ(entriesUnder(path("42/Anna")), (QStringList{"Scans", "Scans/a.pdf", "notes.txt"}));
    EXPECT_EQ(readFile(path("42/Anna/notes.txt")), QByteArray("Anna's notes"));
}

INSTANTIATE_TEST_SUITE_P(Refusals, DeviceTreeMoveRace, ::testing::Values(EINVAL, ENOSYS),
                         [](const ::testing::TestParamInfo<int> &info) {
                             // Names each instance after the error the no-replace rename is given.
                             return std::string(info.param == EINVAL ? "noReplaceRefused" : "noRenameat2");
                         });

// A move to another disk copies the folder. A folder another program makes
// under the new name meanwhile is never merged into nor removed, a copy that
// fails removes only what it made, and the old folder stays whole.
struct CrossDiskCase {
    const char *name;
    // When the newcomer folder appears: never, right after the rename across disks is refused, or
    // just before the copy is placed under the new name.
    enum class Newcomer { none, beforeTheCopy, asTheCopyTakesTheName } newcomer;
    // True when the in-kernel copy fails as a full disk would.
    bool copyFails;
};

void PrintTo(const CrossDiskCase &crossDisk, std::ostream *out)
{
    *out << crossDisk.name;
}

class DeviceTreeCrossDiskMove : public DeviceTreeTest, public ::testing::WithParamInterface<CrossDiskCase> {};

TEST_P(DeviceTreeCrossDiskMove, TheNewcomerAndTheOldFolderStayAsTheyAre)
{
    using Newcomer = CrossDiskCase::Newcomer;
    const CrossDiskCase &crossDisk = GetParam();
    writeFile(path("42/Anna/Scans/a.pdf"), "Anna's scan");
    writeFile(path("42/Anna/notes.txt"), "Anna's notes");
    // EXDEV makes the rename report another disk, so the move falls back to a copy. Only renames
    // of the source are refused.
    RenameFaults faults(EXDEV);
    faults.refuseOnly(path("42/Anna"));
    const auto makeCarl = [this] { writeFile(path("42/Carl/notes.txt"), "Carl's notes"); };
    if (crossDisk.newcomer == Newcomer::beforeTheCopy)
        faults.afterRefusing(makeCarl);
    else if (crossDisk.newcomer == Newcomer::asTheCopyTakesTheName)
        faults.beforePlacing(path("42/Carl"), makeCarl);
    // The copy fault exists only in the failing cases and lasts to the end of the test.
    std::optional<CopyFaults> fullDisk;
    if (crossDisk.copyFails)
        fullDisk.emplace(ENOSPC);

    QString failure;
    try {
        DeviceTree::moveFolder(path("42/Anna"), path("42/Carl"), QStringLiteral("taken"));
    } catch (const AppException &refused) {
        failure = refused.message();
    }

    EXPECT_EQ(faults.refused(), 1);
    if (crossDisk.copyFails) {
        EXPECT_GT(fullDisk->failed(), 0);
        // Which file the copy reaches first is not fixed, so the message may name either one,
        // relative to the source folder.
        EXPECT_TRUE(failure.contains(QRegularExpression(
            QStringLiteral("^Rename incomplete, the folder keeps its name: \"(notes\\.txt|Scans/a\\.pdf)\" in \"Anna\": "
                           "no space left on the disk$"))))
            << failure.toStdString();
    } else {
        // Without a copy failure, the newcomer makes the name taken, so the move fails with the
        // message passed in.
        EXPECT_EQ(failure, QStringLiteral("taken"));
    }
    QStringList expected{"Anna", "Anna/Scans", "Anna/Scans/a.pdf", "Anna/notes.txt"};
    if (crossDisk.newcomer != Newcomer::none)
        expected += QStringList{"Carl", "Carl/notes.txt"};
    // The listing includes hidden entries, so any staging folder or partial copy left beside the
    // two folders would break this check.
    EXPECT_EQ(entriesUnder(path("42")), expected) << "nothing hidden stays beside";
    EXPECT_EQ(readFile(path("42/Anna/notes.txt")), QByteArray("Anna's notes"));
    EXPECT_EQ(readFile(path("42/Anna/Scans/a.pdf")), QByteArray("Anna's scan"));
    if (crossDisk.newcomer != Newcomer::none) {
        EXPECT_EQ(readFile(path("42/Carl/notes.txt")), QByteArray("Carl's notes"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, DeviceTreeCrossDiskMove,
    ::testing::Values(CrossDiskCase{"NewcomerBeforeTheCopy", CrossDiskCase::Newcomer::beforeTheCopy, false},
                      CrossDiskCase{"NewcomerAsTheCopyTakesTheName", CrossDiskCase::Newcomer::asTheCopyTakesTheName, false},
                      CrossDiskCase{"NewcomerThenTheCopyFails", CrossDiskCase::Newcomer::beforeTheCopy, true},
                      CrossDiskCase{"TheCopyFails", CrossDiskCase::Newcomer::none, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeviceTreeTest, AMoveToAnotherDiskCarriesEverythingAndRemovesTheOldFolder)
{
    writeFile(path("42/Anna/Scans/a.pdf"), "Anna's scan");
    writeFile(path("42/Anna/notes.txt"), "Anna's notes");
    RenameFaults faults(EXDEV);
    faults.refuseOnly(path("42/Anna"));

    // An empty result marks success: the source is gone, and the target holds its files with their
    // bytes.
    EXPECT_TRUE(DeviceTree::moveFolder(path("42/Anna"), path("42/Carl"), QStringLiteral("taken")).isEmpty());

    EXPECT_EQ(faults.refused(), 1);
    EXPECT_EQ(entriesUnder(path("42")), (QStringList{"Carl", "Carl/Scans", "Carl/Scans/a.pdf", "Carl/notes.txt"}));
    EXPECT_EQ(readFile(path("42/Carl/notes.txt")), QByteArray("Anna's notes"));
    EXPECT_EQ(readFile(path("42/Carl/Scans/a.pdf")), QByteArray("Anna's scan"));
}

TEST_F(DriveTest, DeletePatientsReportsFilesLeftOnTheDevice)
{
    useBackend(StorageBackend::device);
    putRecordTree(StorageBackend::device, QStringLiteral("42/Anna"));
    const Immutable stuck(localPath(QStringLiteral("42/Anna/Scans/report.pdf")));
    if (!stuck.isSet())
        GTEST_SKIP() << "files cannot be made undeletable here";

    // failureOf gives the task's failure text, prefixed with "Exception: " as the expected text
    // shows. Loading must end even on failure.
    const QString failure = failureOf(drive->deletePatients(QStringLiteral("42/Anna")));
    EXPECT_EQ(failure, QStringLiteral("Exception: Could not delete 1 item: \"Scans/report.pdf\" in \"Anna\": no "
                                      "permission to write there"));
    EXPECT_FALSE(drive->isLoading());
}

class CloudTreeTest : public DriveTest {
protected:
    // Members are built after the DriveTest base, so storageClient and cache exist when the tree
    // is made.
    CloudTree tree{*storageClient, cache.path()};
};

TEST_F(CloudTreeTest, CopyReachesEveryObjectOfEveryPage)
{
    // A page size of 3 spreads the objects over several listing pages, so a copy that read only
    // the first page would miss objects.
    storage.setPageSize(3);
    putRecordTree(StorageBackend::cloud, QStringLiteral("42/Anna"), Size::withLargeScan);
    for (int i = 0; i < 7; ++i)
        put(StorageBackend::cloud, QStringLiteral("42/Anna/Scans/page%1.txt").arg(i), QByteArray::number(i));
    const Documents anna = documents(StorageBackend::cloud, QStringLiteral("42/Anna/"));

    runTask(tree._copyFolderRecursiveCloud(QStringLiteral("42/Anna"), QStringLiteral("42/Copy")));

    Documents expected;
    for (const auto &[path, document] : anna)
        expected[QStringLiteral("42/Copy") + path.mid(7)] = document;
    EXPECT_EQ(documents(StorageBackend::cloud, QStringLiteral("42/Copy/")), expected);
    EXPECT_EQ(documents(StorageBackend::cloud, QStringLiteral("42/Anna/")), anna);
}

TEST_F(CloudTreeTest, ALargeCopyStagesItsBytesInTheCacheFolderAndLeavesNothingThere)
{
    // One byte over smallObjectBytes puts the object past the size at which the copy stages its
    // bytes in the cache folder.
    const QByteArray scan(CloudTree::smallObjectBytes + 1, 's');
    put(StorageBackend::cloud, QStringLiteral("42/Anna/scan.tiff"), scan, "image/tiff");
    // The copy reads the object's metadata, then its bytes.
    storage.addFault({.method = "GET", .pathPattern = objectPattern("42/Anna/scan.tiff"), .nth = 2, .hold = true});
    QCoro::Task<> copy = tree._copyFolderRecursiveCloud(QStringLiteral("42/Anna"), QStringLiteral("42/Copy"));
    // Held on its byte download, the copy is part way through. A staging entry must exist in the
    // cache now and be gone after release.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }));
    EXPECT_FALSE(cacheEntries().isEmpty()) << "the unfinished copy";
    storage.releaseHeld();
    runTask(std::move(copy));
    EXPECT_EQ(documents(StorageBackend::cloud, QStringLiteral("42/Copy/")).at(QStringLiteral("42/Copy/scan.tiff")).bytes, scan);
    EXPECT_TRUE(cacheEntries().isEmpty());

    // A copy cut short leaves nothing there either.
    storage.clearFaults();
    // The second run cuts the byte download after 4096 bytes. The copy fails, leaves no cache
    // entry and creates no target object.
    storage.addFault({.method = "GET", .pathPattern = objectPattern("42/Anna/scan.tiff"), .nth = 2, .cutAfterBytes = 4096});
    EXPECT_FALSE(failureOf(tree._copyFolderRecursiveCloud(QStringLiteral("42/Anna"), QStringLiteral("42/Again"))).isEmpty());
    EXPECT_TRUE(cacheEntries().isEmpty());
    EXPECT_FALSE(storage.contains("42/Again/scan.tiff"));
}

TEST_F(CloudTreeTest, RefusesToCopyATreeIntoItself)
{
    putRecordTree(StorageBackend::cloud, QStringLiteral("42/Anna"));
    // Refusals come before any request, so the request count must not change across all three
    // pairs and both routines.
    const size_t requests = storage.requestCount();
    for (const auto &[source, target] : {std::pair{"42/Anna", "42/Anna"}, std::pair{"42/Anna", "42/Anna/Anna"},
                                         std::pair{"42/Anna/Scans", "42/Anna"}}) {
        EXPECT_THROW(runTask(tree._copyFolderRecursiveCloud(QString::fromLatin1(source), QString::fromLatin1(target))),
                     AppException);
        EXPECT_THROW(runTask(tree.moveFolder(QString::fromLatin1(source), QString::fromLatin1(target),
                                             QStringLiteral("taken"))),
                     AppException);
    }
    EXPECT_EQ(storage.requestCount(), requests);
}

TEST_F(CloudTreeTest, DeleteNamesWhatRemains)
{
    putRecordTree(StorageBackend::cloud, QStringLiteral("42/Anna"));
    // A sibling whose name starts with the same letters must survive, so the delete may not match
    // the folder as a bare prefix.
    put(StorageBackend::cloud, QStringLiteral("42/Annabel/.keep"), QByteArray());
    FakeFault fault;
    fault.method = "DELETE";
    fault.pathPattern = objectPattern("42/Anna/Scans/report.pdf");
    fault.status = 500;
    storage.addFault(fault);

    const QString failure = failureOf(tree._deleteFolderRecursiveCloud(QStringLiteral("42/Anna")));

    EXPECT_EQ(failure, QStringLiteral("Exception: Could not delete 1 file: \"Scans/report.pdf\" in \"Anna\": the storage "
                                      "server answered 500"));
    // Only the object whose delete failed and the sibling remain, so the delete went on past the
    // failure.
    EXPECT_EQ(documents(StorageBackend::cloud).size(), 2u);
    EXPECT_TRUE(storage.contains("42/Anna/Scans/report.pdf"));
    EXPECT_TRUE(storage.contains("42/Annabel/.keep"));
}

TEST_F(DriveTest, DeletePatientsPassesOnWhatRemainsInTheCloud)
{
    putRecordTree(StorageBackend::cloud, QStringLiteral("42/Anna"));
    database.setValue("folders/42_Anna", nlohmann::ordered_json::parse(R"({"path":"42/Anna"})"));
    FakeFault fault;
    fault.method = "DELETE";
    fault.pathPattern = objectPattern("42/Anna/data.csv");
    fault.status = 403;
    storage.addFault(fault);

    // A 403 on the data file comes back in the same message form as the tree's own delete, and the
    // file stays.
    EXPECT_EQ(failureOf(drive->deletePatients(QStringLiteral("42/Anna"))),
              QStringLiteral("Exception: Could not delete 1 file: \"data.csv\" in \"Anna\": the storage server answered 403"));
    EXPECT_TRUE(storage.contains("42/Anna/data.csv"));
    EXPECT_FALSE(drive->isLoading());
}

} // namespace
