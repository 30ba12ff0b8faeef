#include "wifisync/wifi_sync_fixture.h"

#include "support/wait_bounds.h"
#include "wifisync/slow_disk_syncs.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The longest time this thread's event loop went without running a timer
// that asks for every 5 ms.
class EventLoopGaps {
public:
    EventLoopGaps()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer,
                         [this] { m_longest = std::max(m_longest, m_sinceLast.restart()); });
        m_sinceLast.start();
        m_timer.start();
    }

    std::chrono::milliseconds longest() const { return std::chrono::milliseconds(m_longest); }
    // What the test itself holds the thread for is not counted.
    void restart() { m_sinceLast.restart(); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longest = 0;
};

// A disk sync of 700 ms is what a window would freeze for if it waited on
// one. Half of that lies far above the pauses a busy machine gives a thread
// (tens of milliseconds), so the bound holds there and still tells a wait
// on a sync from none.
constexpr std::chrono::milliseconds slowSync{700};
constexpr std::chrono::milliseconds longestAllowedGap = slowSync / 2;

TEST_F(WifiSyncTest, ASlowDiskSyncNeverHoldsUpTheWindowAndEachFileIsConfirmedOnceOnTheDisk)
{
    const std::vector<std::string> files{"patients/A/1.jpg", "patients/A/2.jpg", "patients/A/3.jpg"};
    for (const std::string &file : files)
        phone.addFile(file, "scan " + file);
    phone.useTreeOfFiles({{"A", 1}});
    connectToPhone();
    SlowDiskSyncs slowDisk(slowSync);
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
    EventLoopGaps gaps;
    bool syncsBegan = true;
    client->onProgress = [&](int done, int total) {
        if (done < total && syncsBegan)
            syncsBegan = slowDisk.waitForASync(std::chrono::milliseconds(workTimeoutMs));
        gaps.restart();
    };
    const SyncResult result = sync(true);
    const std::chrono::milliseconds longestGap = gaps.longest();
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
    EXPECT_LT(longestGap, longestAllowedGap) << "the event loop stood still for " << longestGap.count() << " ms";
}

} // namespace
