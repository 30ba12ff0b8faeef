#include "wifisync/wifi_sync_fixture.h"

#include "wifisync/slow_disk_syncs.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// How often the window's event loop must turn while a disk sync runs before
// the slow disk lets the sync end: a window that waits on the sync cannot.
constexpr int loopTurnsPerSync = 3;

TEST_F(WifiSyncTest, ASlowDiskSyncNeverHoldsUpTheWindowAndEachFileIsConfirmedOnceOnTheDisk)
{
    const std::vector<std::string> files{"patients/A/1.jpg", "patients/A/2.jpg", "patients/A/3.jpg"};
    for (const std::string &file : files)
        phone.addFile(file, "scan " + file);
    phone.useTreeOfFiles({{"A", 1}});
    connectToPhone();
    SlowDiskSyncs slowDisk(loopTurnsPerSync);
    // Each confirmation is checked as it reaches the phone.
    auto confirmedTooEarly = std::make_shared<std::pair<std::mutex, std::vector<std::string>>>();
    phone.watchRequests([this, &slowDisk, confirmedTooEarly](const TransferRequest &request) {
        if (request.path != "/api/confirm")
            return;
        const std::string remote = nlohmann::json::parse(request.body).value("path", std::string());
        const QString name = QString::fromStdString(remote).section(QLatin1Char('/'), -1);
        if (!slowDisk.holdsSyncedFile(local(QStringLiteral("A-1/") + name))) {
            const std::lock_guard lock(confirmedTooEarly->first);
            confirmedTooEarly->second.push_back(remote);
        }
    });

    // After each file the window goes on only once the next file's sync is
    // under way, as when it repaints its progress for a while: the sync then
    // looks at the file after it while the disk is busy.
    bool syncsBegan = true;
    client->onProgress = [&](int done, int total) {
        if (done < total && syncsBegan)
            syncsBegan = slowDisk.waitForASync();
    };
    const SyncResult result = sync(true);
    phone.watchRequests(nullptr);

    EXPECT_TRUE(syncsBegan);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.downloadedFiles, 3);
    EXPECT_EQ(confirms().size(), 3u);
    EXPECT_TRUE(phone.files().empty());
    EXPECT_TRUE(confirmedTooEarly->second.empty()) << "confirmed before its bytes were on the disk: "
                                                   << confirmedTooEarly->second.front();
    for (const std::string &file : files) {
        const QString name = QString::fromStdString(file).section(QLatin1Char('/'), -1);
        EXPECT_EQ(readLocalFile(local(QStringLiteral("A-1/") + name)), QByteArray::fromStdString("scan " + file));
    }
    EXPECT_EQ(slowDisk.heldToTheBound(), 0) << "the window stood still while the disk synced";
    EXPECT_EQ(slowDisk.onTheWindowsThread(), 0) << "the window synced the disk itself";
}

} // namespace
