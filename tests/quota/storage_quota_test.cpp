#include "quota/quota_fixture.h"

#include "controller/storage_quota.h"
#include "platform/preferences.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "utils/app_exception.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

constexpr uint64_t mib = 1024 * 1024;
constexpr uint64_t gib = 1024 * mib;

// 1610612736 bytes (1.50 GB) in 24 objects of 64 MiB, "42/Anna/f00" to
// "42/Anna/f23": three chunks of metadata requests (10, 10, 4).
void putCloudTree(QuotaFixture &f)
{
    for (int i = 0; i < 24; ++i)
        f.storage.addSyntheticObject(QStringLiteral("42/Anna/f%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                                     64 * mib);
}

struct QuotaCase {
    const char *name;
    StorageBackend backend;
    void (*setup)(QuotaFixture &);
    const char *used;
    const char *logLine; // nullptr: not checked
};

void PrintTo(const QuotaCase &c, std::ostream *out)
{
    *out << c.name;
}

const QuotaCase quotaCases[] = {
    {"CloudEmptyTree", StorageBackend::cloud, [](QuotaFixture &f) { f.storage.putObject("42/.keep", ""); }, "0.00",
     nullptr},
    {"CloudNestedTree", StorageBackend::cloud,
     [](QuotaFixture &f) {
         // 32 objects of 48 MiB over three levels, and a neighbour whose id
         // begins with the doctor's.
         f.storage.putObject("42/.keep", "");
         for (int i = 0; i < 24; ++i)
             f.storage.addSyntheticObject("42/Anna/scan" + std::to_string(i), 48 * mib);
         for (int i = 0; i < 8; ++i)
             f.storage.addSyntheticObject("42/Bob/Scans/2024/x" + std::to_string(i), 48 * mib);
         f.storage.addSyntheticObject("420/Other/big", 5 * gib);
     },
     "1.50", "Cloud Storage - Total: 15.0 GB, Used: 1.50 GB, Left: 13.50 GB"},
    {"CloudOverTheAllowance", StorageBackend::cloud,
     [](QuotaFixture &f) { f.storage.addSyntheticObject("42/Anna/video", 16 * gib); }, "16.00",
     "Cloud Storage - Total: 15.0 GB, Used: 16.00 GB, Left: 0.00 GB"},
    {"CloudUnreadableSizeCountsZero", StorageBackend::cloud,
     [](QuotaFixture &f) {
         putCloudTree(f);
         f.storage.addSyntheticObject("42/Anna/lost", gib);
         f.storage.addFault({.method = "GET", .pathPattern = ".*lost", .status = 500});
     },
     "1.50", nullptr},
    {"CloudUnlistableFolderAddsNothing", StorageBackend::cloud,
     [](QuotaFixture &f) {
         putCloudTree(f);
         f.storage.addSyntheticObject("42/Bob/lost", gib);
         // Listings, one after another: 42, 42/Anna, 42/Bob.
         f.storage.addFault({.method = "GET", .pathPattern = "/v0/b/test-bucket/o/?", .nth = 3, .status = 503});
     },
     "1.50", nullptr},
    // The device rows start without a device root: the refresh sets it up
    // first and then counts what is already there.
    {"DeviceEmptyTree", StorageBackend::device, [](QuotaFixture &) {}, "0.00", nullptr},
    {"DeviceNestedTree", StorageBackend::device,
     [](QuotaFixture &f) {
         QuotaFixture::writeSparseFile(f.localPath(QStringLiteral("42/Anna/video.mp4")), qint64(gib));
         QuotaFixture::writeSparseFile(f.localPath(QStringLiteral("42/Anna/Scans/scan.tiff")), qint64(512 * mib));
         QuotaFixture::writeFile(f.localPath(QStringLiteral("42/Anna/.keep")), QByteArray());
         // A link adds nothing, whatever it points to.
         const QString outside = f.scratch.filePath(QStringLiteral("outside.bin"));
         QuotaFixture::writeSparseFile(outside, qint64(5 * gib));
         ASSERT_TRUE(QFile::link(outside, f.localPath(QStringLiteral("42/Anna/link.bin"))));
     },
     "1.50", "Device Storage - Total: 15.0 GB, Used: 1.50 GB, Left: 13.50 GB"},
    {"DeviceCountsTheSyncFolder", StorageBackend::device,
     [](QuotaFixture &f) {
         QuotaFixture::writeSparseFile(f.localPath(QStringLiteral("42/Anna/video.mp4")), qint64(gib));
         const QString sync = f.scratch.filePath(QStringLiteral("sync"));
         QuotaFixture::writeSparseFile(sync + QStringLiteral("/Anna/scan.tiff"), qint64(gib + 512 * mib));
         prefs().setString(QStringLiteral("cloud_sync_path"), sync);
     },
     "1.50", nullptr},
};

class QuotaTable : public QuotaFixture, public ::testing::TestWithParam<QuotaCase> {};

TEST_P(QuotaTable, GivesTheUsedAndTotalTexts)
{
    const QuotaCase &c = GetParam();
    c.setup(*this);
    LogCapture log;
    if (c.backend == StorageBackend::cloud)
        runTask(drive->hydrateDesktopMode());
    else
        runTask(drive->changeSwitch(true));

    EXPECT_EQ(drive->backend(), c.backend);
    EXPECT_EQ(drive->usedGbText(), QString::fromLatin1(c.used));
    EXPECT_EQ(drive->totalGbText(), QStringLiteral("15"));
    if (c.logLine) {
        EXPECT_EQ(log.linesContaining(QString::fromLatin1(c.logLine)).size(), 1) << log.lines().join('\n').toStdString();
    }
    if (c.backend == StorageBackend::device) {
        EXPECT_EQ(drive->deviceRoot(), deviceRootPath());
    }
}

INSTANTIATE_TEST_SUITE_P(Quota, QuotaTable, ::testing::ValuesIn(quotaCases),
                         [](const auto &info) { return std::string(info.param.name); });

class QuotaWalk : public QuotaFixture, public ::testing::Test {
protected:
    // Holds the metadata request of "42/Anna/f00" until released.
    void holdFirstObject()
    {
        storage.addFault({.method = "GET", .pathPattern = ".*f00", .nth = 1, .hold = true});
    }
};

TEST_F(QuotaWalk, AsksForTenSizesAtATimeAndTheNextTenOnlyWhenAllHaveAnswered)
{
    putCloudTree(*this);
    holdFirstObject();
    QCoro::Task<> refresh = drive->hydrateDesktopMode();

    // The first chunk is answered except its held request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return metadataRequests().size() == 10 && storage.inFlight() == 1; }));
    QStringList first = metadataRequests();
    first.sort();
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected.append(QStringLiteral("42/Anna/f%1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(first, expected);
    EXPECT_EQ(drive->usedGbText(), QStringLiteral("0"));

    storage.releaseHeld();
    runTask(std::move(refresh));
    EXPECT_EQ(metadataRequests().size(), 24);
    EXPECT_EQ(drive->usedGbText(), QStringLiteral("1.50"));
}

TEST_F(QuotaWalk, SupersededWalkKeepsTheNewerResult)
{
    putCloudTree(*this);
    holdFirstObject();
    // The cloud walk stalls; meanwhile offline mode is switched on and the
    // (empty) device tree is counted.
    QCoro::Task<> stale = drive->hydrateDesktopMode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1 && metadataRequests().size() == 10; }));
    runTask(drive->changeSwitch(true));
    ASSERT_EQ(drive->usedGbText(), QStringLiteral("0.00"));

    storage.releaseHeld();
    runTask(std::move(stale));
    EXPECT_EQ(metadataRequests().size(), 10); // the stale walk stopped after its first chunk
    EXPECT_EQ(drive->usedGbText(), QStringLiteral("0.00"));
    EXPECT_EQ(drive->totalGbText(), QStringLiteral("15"));
}

// The client opens six connections to the store; an older walk whose six
// requests hang there would hold back a newer one (and, were it only left
// behind, would keep ten requests in flight beside the newer walk's ten).
TEST_F(QuotaWalk, ANewerWalkStopsTheOlderWalksRequestsInFlight)
{
    // 1.50 GB again: six objects, then eighteen one level deeper.
    for (int i = 0; i < 24; ++i)
        storage.addSyntheticObject(QStringLiteral("42/Anna/%1f%2").arg(i < 6 ? "" : "More/").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                                   64 * mib);
    for (int i = 0; i < 6; ++i)
        storage.addFault({.method = "GET", .pathPattern = ".*f0" + std::to_string(i), .nth = 1, .hold = true});
    QCoro::Task<> older = drive->hydrateDesktopMode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 6; }));

    QCoro::Task<> newer = drive->hydrateDesktopMode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive->usedGbText() == QStringLiteral("1.50"); }, 5000))
        << "the newer walk waited for the older walk's requests";
    runTask(std::move(newer));
    EXPECT_EQ(storage.heldCount(), 6);

    storage.releaseHeld();
    runTask(std::move(older));
    // The older walk's six held requests, then nothing more of it; the
    // newer walk's 24.
    EXPECT_EQ(metadataRequests().size(), 30);
    EXPECT_EQ(drive->usedGbText(), QStringLiteral("1.50"));
}

TEST_F(QuotaWalk, WithoutADoctorIdTheRefreshFailsAndTheTextsStay)
{
    prefs().remove(QStringLiteral("doctorId"));
    for (const bool offline : {false, true}) {
        const QString failure = QString::fromUtf8(awaitFailure<AppException>(drive->changeSwitch(offline)).what());
        EXPECT_EQ(failure, QStringLiteral("Exception: No doctor is signed in"));
        EXPECT_EQ(drive->usedGbText(), QStringLiteral("0"));
        EXPECT_EQ(drive->totalGbText(), QStringLiteral("0"));
    }
    EXPECT_EQ(storage.requestCount(), 0u);
}

TEST(QuotaChunks, SplitsInOrderWithAShorterLastChunk)
{
    QStringList items;
    for (int i = 0; i < 25; ++i)
        items.append(QString::number(i));
    const QList<QStringList> chunks = StorageQuota::_chunkList(items, 10);
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks[0], items.mid(0, 10));
    EXPECT_EQ(chunks[1], items.mid(10, 10));
    EXPECT_EQ(chunks[2], items.mid(20));
    EXPECT_TRUE(StorageQuota::_chunkList(items.mid(0, 10), 10).size() == 1);
    EXPECT_TRUE(StorageQuota::_chunkList(QStringList(), 10).isEmpty());
}

} // namespace
