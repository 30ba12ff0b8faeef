/*
 * Tests one-file downloads when SyncFaults makes the disk sync of file data or of folders fail.
 * The failed sync reports the file's path and logs the write error. It confirms nothing to the
 * phone and leaves only the empty folder locally. A second sync without faults then downloads the
 * same file.
 */
#include "wifisync/wifi_sync_fixture.h"

#include "support/sync_faults.h"

namespace {

struct FailedSync {
    const char *name;
    SyncFaults::Kinds failing;
};

void PrintTo(const FailedSync &c, std::ostream *out)
{
    *out << c.name;
}

class FilesThatCannotReachTheDisk : public WifiSyncTest, public ::testing::WithParamInterface<FailedSync> {};

// A file whose bytes or name cannot be brought to the disk fails, stays on
// the phone and leaves nothing under its name, so the next sync takes it.
TEST_P(FilesThatCannotReachTheDisk, FailAndLeaveTheirNameFree)
{
    LogCapture log;
    phone.addFile("patients/A/a.txt", "scan");
    phone.useTreeOfFiles({{"A", 1}});
    connectToPhone();

    SyncResult failed;
    {
        // The faults last only for this scope, so the retry below runs without them. failed()
        // shows the fault actually fired.
        const SyncFaults faults(GetParam().failing);
        failed = sync(true);
        EXPECT_GE(faults.failed(), 1);
    }

    EXPECT_EQ(failed.downloadedFiles, 0);
    EXPECT_EQ(failed.failedPaths, QStringList({QStringLiteral("patients/A/a.txt")}));
    EXPECT_EQ(log.linesContaining(QStringLiteral("Cannot write %1: Input/output error").arg(local(QStringLiteral("A-1/a.txt"))))
                  .size(),
              1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(confirms().empty());
    EXPECT_EQ(phone.files(), std::vector<std::string>({"patients/A/a.txt"}));
    // Only the patient's folder remains; no file was left under a.txt.
    EXPECT_EQ(writtenFiles(), QStringList({QStringLiteral("A-1")}));

    // Offers the same tree again so the next sync takes the file once more.
    phone.useTreeOfFiles({{"A", 1}});
    const SyncResult next = sync(true);
    EXPECT_EQ(next.downloadedFiles, 1);
    EXPECT_TRUE(next.failedPaths.isEmpty());
    EXPECT_EQ(readLocalFile(local(QStringLiteral("A-1/a.txt"))), QByteArray("scan"));
    EXPECT_TRUE(phone.files().empty());
}

INSTANTIATE_TEST_SUITE_P(WifiSync, FilesThatCannotReachTheDisk,
                         ::testing::Values(FailedSync{"the_files_sync_fails", SyncFaults::files},
                                           FailedSync{"the_folders_sync_fails", SyncFaults::folders}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
