/*
 * Tests the file and folder listings that `drive` builds through `filesInFolderDesktop` and
 * `folderInPatientsDesktop`. Each test seeds storage with `put`, runs the listing coroutine to
 * completion with `runTask`, then checks `fileList`, `folderList` and `isLoading`. Tests built on
 * `BackendTest` run once per backend. Cloud-only tests add faults to the fake storage: an error
 * status, a failure on the nth request, or a held request. These check that a failed read keeps
 * the earlier list and that the listing started last wins.
 */
#include "transfers/transfers_fixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// Collapses items into a set so comparisons ignore order; duplicate names merge, which is why list
// sizes are checked separately.
QSet<QString> namesOf(const QList<StorageItem> &items)
{
    QSet<QString> names;
    for (const StorageItem &item : items)
        names.insert(item.name);
    return names;
}

// Every TEST_P runs twice, once for cloud and once for device, and `backendName` names each
// instance.
INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

TEST_P(BackendTest, ListingsTakeEveryEntryAcrossPages)
{
    // 2,500 files and 1,200 folders: three pages and more on the cloud.
    QSet<QString> expectedFiles;
    for (int i = 0; i < 2500; ++i) {
        // Pads to four digits, so i = 7 gives "f0007.pdf", keeping all 2,500 names distinct.
        const QString name = QStringLiteral("f%1.pdf").arg(i, 4, 10, QLatin1Char('0'));
        put(backend(), QStringLiteral("42/Anna/Scans/") + name, "x");
        expectedFiles.insert(name);
    }
    // A one-byte `.keep` marker in Scans itself; it must not be counted, which is why exactly
    // 2,500 files are expected.
    put(backend(), QStringLiteral("42/Anna/Scans/.keep"), QByteArray(1, '\0'), "text/plain");
    // Each `.keep` makes a subfolder, so with Scans the folder listing of 42/Anna expects 1,201
    // entries.
    for (int i = 0; i < 1200; ++i)
        put(backend(), QStringLiteral("42/Anna/S%1/.keep").arg(i), QByteArray(1, '\0'), "text/plain");

    runTask(drive->filesInFolderDesktop(QStringLiteral("42/Anna/Scans")));
    runTask(drive->folderInPatientsDesktop(QStringLiteral("42/Anna")));

    ASSERT_TRUE(drive->fileList());
    EXPECT_EQ(drive->fileList()->size(), 2500);
    EXPECT_EQ(namesOf(*drive->fileList()), expectedFiles);
    for (const StorageItem &item : *drive->fileList()) {
        ASSERT_EQ(item.path, QStringLiteral("42/Anna/Scans/") + item.name);
        // Every file was written as the one-byte "x", so each size must be 1 and each must carry
        // an update time.
        ASSERT_EQ(item.size, 1);
        ASSERT_TRUE(item.updated);
    }
    ASSERT_TRUE(drive->folderList());
    EXPECT_EQ(drive->folderList()->size(), 1201);
    for (const StorageFolder &folder : *drive->folderList())
        ASSERT_EQ(folder.path, QStringLiteral("42/Anna/") + folder.name);
    EXPECT_FALSE(drive->isLoading());
}

TEST_P(BackendTest, FileListingLeavesOutMarkersAndFolders)
{
    // Of these four entries only `.meta.json` and `report.pdf` should be listed: the `.keep`
    // marker and the Inner subfolder are dropped, while other dot names stay.
    put(backend(), QStringLiteral("42/Anna/Scans/.keep"), QByteArray(1, '\0'), "text/plain");
    put(backend(), QStringLiteral("42/Anna/Scans/.meta.json"), "{}");
    put(backend(), QStringLiteral("42/Anna/Scans/report.pdf"), "%PDF");
    put(backend(), QStringLiteral("42/Anna/Scans/Inner/.keep"), QByteArray(1, '\0'), "text/plain");

    runTask(drive->filesInFolderDesktop(QStringLiteral("42/Anna/Scans")));

    ASSERT_TRUE(drive->fileList());
    EXPECT_EQ(namesOf(*drive->fileList()), (QSet<QString>{QStringLiteral(".meta.json"), QStringLiteral("report.pdf")}));
}

TEST_P(BackendTest, ListingAMissingFolderGivesEmptyLists)
{
    runTask(drive->folderInPatientsDesktop(QStringLiteral("42/Nobody")));
    runTask(drive->filesInFolderDesktop(QStringLiteral("42/Nobody/Scans")));

    ASSERT_TRUE(drive->fileList());
    EXPECT_TRUE(drive->fileList()->isEmpty());
    ASSERT_TRUE(drive->folderList());
    EXPECT_TRUE(drive->folderList()->isEmpty());
    // On the device backend, listing a folder that does not exist also creates it on disk.
    if (!onCloud()) {
        EXPECT_TRUE(QFileInfo(localPath(QStringLiteral("42/Nobody/Scans"))).isDir());
    }
}

TEST_P(BackendTest, ARefusedPathKeepsTheLastListingAndTouchesNothing)
{
    put(backend(), QStringLiteral("42/Anna/Scans/report.pdf"), "%PDF");
    runTask(drive->filesInFolderDesktop(QStringLiteral("42/Anna/Scans")));
    const QList<StorageItem> before = *drive->fileList();
    // The spy and the request counter start after the first good listing, so they count only the
    // refused calls below.
    QSignalSpy changed(drive.get(), &ChangeNotifier::changed);
    storage.clearRequests();

    // Empty, another patient's prefix, and paths with ".." segments; each call still emits
    // `changed` once (four in all) but makes no request, leaves the list as it was and creates
    // nothing under vandro/7.
    for (const QString &path : {QString(), QStringLiteral("7/Other"), QStringLiteral("42/../7"), QStringLiteral("42/Anna/..")})
        runTask(drive->filesInFolderDesktop(path));

    EXPECT_EQ(*drive->fileList(), before);
    EXPECT_EQ(storage.requestCount(), 0u);
    EXPECT_EQ(changed.count(), 4);
    EXPECT_FALSE(drive->isLoading());
    EXPECT_FALSE(QFileInfo::exists(appSupport.filePath(QStringLiteral("vandro/7"))));
}

TEST_F(CloudTest, AFailingMetadataReadLeavesOneItemWithoutTimeAndSize)
{
    put(StorageBackend::cloud, QStringLiteral("42/Anna/Scans/a.pdf"), "aaaa");
    put(StorageBackend::cloud, QStringLiteral("42/Anna/Scans/b.pdf"), "bb");
    // A 503 on the GET of a.pdf's object leaves a.pdf in the list without size or time; b.pdf
    // still gets size 2 from "bb".
    FakeFault fault;
    fault.method = "GET";
    fault.pathPattern = objectPattern("42/Anna/Scans/a.pdf");
    fault.status = 503;
    storage.addFault(fault);

    runTask(drive->filesInFolderDesktop(QStringLiteral("42/Anna/Scans")));

    ASSERT_TRUE(drive->fileList());
    ASSERT_EQ(drive->fileList()->size(), 2);
    for (const StorageItem &item : *drive->fileList()) {
        if (item.name == QStringLiteral("a.pdf")) {
            EXPECT_FALSE(item.size);
            EXPECT_FALSE(item.updated);
        } else {
            EXPECT_EQ(item.size, 2);
            EXPECT_TRUE(item.updated);
        }
    }
}

TEST_F(CloudTest, AFailedListingKeepsThePreviousList)
{
    put(StorageBackend::cloud, QStringLiteral("42/Anna/Scans/.keep"), QByteArray(1, '\0'), "text/plain");
    runTask(drive->folderInPatientsDesktop(QStringLiteral("42/Anna")));
    // Only Scans exists at this point.
    ASSERT_EQ(drive->folderList()->size(), 1);
    // The second page of a listing fails.
    for (int i = 0; i < 1500; ++i)
        put(StorageBackend::cloud, QStringLiteral("42/Anna/S%1/.keep").arg(i), QByteArray(1, '\0'), "text/plain");
    FakeFault fault;
    fault.method = "GET";
    fault.pathPattern = "/v0/b/test-bucket/o";
    // With 1,500 more folders the listing spans more than one page; failing the second GET on the
    // object-list path breaks it midway, so the earlier one-folder list must stay.
    fault.nth = 2;
    fault.status = 500;
    storage.addFault(fault);

    runTask(drive->folderInPatientsDesktop(QStringLiteral("42/Anna")));

    ASSERT_TRUE(drive->folderList());
    EXPECT_EQ(drive->folderList()->size(), 1);
    EXPECT_FALSE(drive->isLoading());
}

TEST(DeviceListingTest, LinksAreNeitherFollowedNorListed)
{
    TransfersFixture fixture;
    fixture.useBackend(StorageBackend::device);
    fixture.put(StorageBackend::device, QStringLiteral("42/Anna/Scans/real.pdf"), "%PDF");
    const QString elsewhere = fixture.outsideFile(QStringLiteral("secret/file.txt"), "secret");
    ASSERT_TRUE(QFile::link(elsewhere, fixture.localPath(QStringLiteral("42/Anna/Scans/link.txt"))));
    // Both a file link and a directory link are made; only real.pdf and the real Scans folder may
    // appear.
    ASSERT_TRUE(QFile::link(QFileInfo(elsewhere).path(), fixture.localPath(QStringLiteral("42/Anna/Linked"))));

    runTask(fixture.drive->filesInFolderDesktop(QStringLiteral("42/Anna/Scans")));
    runTask(fixture.drive->folderInPatientsDesktop(QStringLiteral("42/Anna")));

    EXPECT_EQ(namesOf(*fixture.drive->fileList()), QSet<QString>{QStringLiteral("real.pdf")});
    ASSERT_EQ(fixture.drive->folderList()->size(), 1);
    EXPECT_EQ(fixture.drive->folderList()->first(), (StorageFolder{QStringLiteral("Scans"), QStringLiteral("42/Anna/Scans")}));
}

// The pages list on every click: an earlier listing that ends late must not
// replace the one asked for last.
TEST_F(CloudTest, TheListingStartedLastIsKeptWhicheverEndsLast)
{
    put(StorageBackend::cloud, QStringLiteral("42/Anna/Scans/a.pdf"), "a");
    put(StorageBackend::cloud, QStringLiteral("42/Bob/Lab/b.pdf"), "b");
    for (const bool files : {false, true}) {
        SCOPED_TRACE(files ? "files" : "folders");
        storage.clearFaults();
        // The first object-list GET is held open, so the earlier listing stays pending until
        // `releaseHeld`.
        storage.addFault({.method = "GET", .pathPattern = "/v0/b/test-bucket/o", .nth = 1, .hold = true});
        const auto list = [&](const QString &path) {
            return files ? drive->filesInFolderDesktop(path) : drive->folderInPatientsDesktop(path);
        };
        QCoro::Task<> earlier = list(files ? QStringLiteral("42/Anna/Scans") : QStringLiteral("42/Anna"));
        // Waits until the earlier request is actually held, so the later listing surely starts
        // after it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }));
        runTask(list(files ? QStringLiteral("42/Bob/Lab") : QStringLiteral("42/Bob")));

        // The earlier listing is released only after the later one finished, so it ends last yet
        // must not replace Bob's result.
        storage.releaseHeld();
        runTask(std::move(earlier));

        if (files) {
            ASSERT_TRUE(drive->fileList());
            EXPECT_EQ(namesOf(*drive->fileList()), QSet<QString>{QStringLiteral("b.pdf")});
        } else {
            ASSERT_TRUE(drive->folderList());
            ASSERT_EQ(drive->folderList()->size(), 1);
            EXPECT_EQ(drive->folderList()->first().path, QStringLiteral("42/Bob/Lab"));
        }
        EXPECT_FALSE(drive->isLoading());
    }
}

} // namespace
