/*
 * Tests the sync page: how its layout follows the window width, how choosing a tab builds fresh
 * tab content, and how a running cloud copy or WiFi sync survives a layout change, a tab switch or
 * a logout. Each test starts from SyncCentreTest: showPage opens the page at a given width, and
 * settle lets queued work run before anything is checked. The fake phone and storage servers can
 * hold a chosen request, so a test can act while a transfer is mid-way and then call releaseHeld
 * to let it finish. Parameterised suites take small case structs, and their PrintTo functions and
 * naming lambdas give each case a readable name.
 */
#include "synccentre/sync_centre_fixture.h"

#include "framework/page_route.h"
#include "services/auth/token_store.h"
#include "support/run_task.h"
#include "view/main/desktop_main_view.h"
#include "view/main/page_host.h"
#include "view/main/session_logout.h"
#include "view/sync/cloud_sync_tab.h"
#include "view/sync/compact_tab_button.h"
#include "view/sync/compact_tab_selector.h"
#include "view/sync/connection_card.h"
#include "view/sync/desktop_sync_screen.h"
#include "view/sync/folder_selector.h"
#include "view/sync/option_tile.h"
#include "view/sync/running_syncs.h"
#include "view/sync/start_sync_button.h"
#include "view/sync/sync_header.h"
#include "view/sync/sync_sidebar.h"
#include "view/sync/sync_sidebar_item.h"
#include "view/sync/wifi_sync_tab.h"
#include "widgets/action_button.h"
#include "widgets/toggle_switch.h"
#include "wifi_sync/wifi_sync_client.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <ostream>
#include <string>

namespace {

// The phone's answer with a file's bytes, sent only once released.
TransferAnswer heldFile(const std::string &bytes)
{
    TransferAnswer answer;
    answer.contentType = "application/octet-stream";
    answer.body = bytes;
    // The fake phone keeps this request open, counted by heldCount, until releaseHeld; tests wait
    // on heldCount to know that a download is under way.
    answer.holdBeforeAnswer = true;
    return answer;
}

// One window width, and whether the page must be in its wide layout at that width.
struct LayoutCase {
    const char *name;
    int width;
    bool wide;
};

// gtest finds PrintTo through argument-dependent lookup and uses it in failure messages, so they
// show the case name instead of the struct's raw bytes.
void PrintTo(const LayoutCase &c, std::ostream *out)
{
    *out << c.name;
}

class PageLayout : public SyncCentreTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PageLayout, FollowsThePageWidth)
{
    const LayoutCase &c = GetParam();
    // showPage resizes the window to the given width before it opens the page.
    DesktopSyncScreen *screen = showPage(c.width);
    // The two cases, 1099 and 1100, lie on either side of the switch, so the wide layout starts at
    // exactly 1100.
    EXPECT_EQ(screen->isWide(), c.wide);
    EXPECT_EQ(screen->sidebar()->isVisible(), c.wide);
    EXPECT_EQ(screen->tabSelector()->isVisible(), !c.wide);
    EXPECT_EQ(screen->header()->isCompact(), !c.wide);
    EXPECT_EQ(screen->header()->showsIcon(), c.wide);
    // The sidebar's width is checked only in the wide layout, where the sidebar is shown.
    if (c.wide) {
        EXPECT_EQ(screen->sidebar()->width(), DesktopSyncScreen::sidebarWidth);
    }
}

// The lambda turns each case into a test name, for example
// Widths/PageLayout.FollowsThePageWidth/wide1100.
INSTANTIATE_TEST_SUITE_P(Widths, PageLayout,
                         ::testing::Values(LayoutCase{"compact1099", 1099, false}, LayoutCase{"wide1100", 1100, true}),
                         [](const auto &info) { return std::string(info.param.name); });

class TabChoice : public SyncCentreTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TabChoice, HeaderHighlightAndContentFollowTheTab)
{
    DesktopSyncScreen *screen = showPage(GetParam().width);
    const bool wide = GetParam().wide;
    // Tab 0, the cloud tab, is the one selected when the page opens.
    EXPECT_EQ(screen->selectedTab(), 0);
    EXPECT_EQ(screen->header()->title(), QStringLiteral("Cloud Sync"));
    EXPECT_EQ(screen->header()->subtitle(), QStringLiteral("Sync files from Firebase cloud storage"));
    ASSERT_NE(cloudTab(), nullptr);

    // In the wide layout the WiFi tab is reached through the second sidebar item, and in the
    // compact layout through the second selector button; the static_cast compiles only because the
    // sidebar item type derives from QAbstractButton.
    QAbstractButton *wifi = wide ? static_cast<QAbstractButton *>(screen->sidebar()->items()[1])
                                 : screen->tabSelector()->buttons()[1];
    wifi->click();
    // Swapping the tab content happens in queued work, so settle must run before the new tab can
    // be found.
    settle();
    EXPECT_EQ(screen->selectedTab(), 1);
    EXPECT_EQ(screen->header()->title(), QStringLiteral("WiFi Sync"));
    EXPECT_EQ(screen->header()->subtitle(), QStringLiteral("Transfer files directly over local network"));
    ASSERT_NE(wifiTab(), nullptr);
    // Only the selected tab exists.
    EXPECT_TRUE(screen->findChildren<CloudSyncTab *>().isEmpty());
    // The sidebar and the selector both carry the selection, even the one that is hidden, so a
    // later layout change shows the right highlight.
    for (int tab = 0; tab < 2; ++tab) {
        EXPECT_EQ(screen->sidebar()->items()[tab]->isSelected(), tab == 1);
        EXPECT_EQ(screen->tabSelector()->buttons()[tab]->isSelected(), tab == 1);
    }

    // The tab already shown stays as it is.
    WifiSyncTab *shown = wifiTab();
    // A click on the tab that is already shown must not rebuild it; comparing the pointer before
    // and after proves the widget is the same one.
    wifi->click();
    settle();
    EXPECT_EQ(wifiTab(), shown);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TabChoice,
                         ::testing::Values(LayoutCase{"compact", 1000, false}, LayoutCase{"wide", 1280, true}),
                         [](const auto &info) { return std::string(info.param.name); });

using SyncPage = SyncCentreTest;

// A destination chosen in the cloud tab is lost once the user goes to another tab and comes back,
// because the tab is built again.
TEST_F(SyncPage, ATabThatWasLeftStartsAfresh)
{
    DesktopSyncScreen *screen = showPage();
    // dialogs.answer sets the path that the fake folder dialog returns the next time it is opened.
    dialogs.answer({folder(QStringLiteral("copy"))});
    cloudTab()->folderSelector()->browseButton()->click();
    ASSERT_EQ(cloudTab()->destination(), folder(QStringLiteral("copy")));
    // Both switches run before settle, and the cloud tab still comes back empty.
    screen->chooseTab(1);
    screen->chooseTab(0);
    settle();
    EXPECT_TRUE(cloudTab()->destination().isEmpty());
    EXPECT_EQ(cloudTab()->folderSelector()->label(), QStringLiteral("No folder selected"));
}

TEST_F(SyncPage, ComingBackToThePageOpensTheCloudTab)
{
    // 1600 is wide enough for the wide layout, because the switch is at 1100.
    resizeWindow(1600);
    (void)window.navigator->push(new PageRoute(new DesktopMainView));
    // updatePage(3) shows the sync page, as the findChild below confirms; updatePage(1) then
    // leaves it.
    drive->updatePage(3);
    settle();
    auto *first = window.navigator->findChild<DesktopSyncScreen *>();
    ASSERT_NE(first, nullptr);
    first->chooseTab(1);
    drive->updatePage(1);
    settle();
    // Returning builds a new screen, and it starts on tab 0 whatever tab was chosen before.
    drive->updatePage(3);
    settle();
    auto *again = window.navigator->findChild<DesktopSyncScreen *>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->selectedTab(), 0);
    EXPECT_EQ(again->header()->title(), QStringLiteral("Cloud Sync"));
}

// A WiFi tab that is connected but not syncing is replaced when the layout changes, and the
// replacement starts disconnected.
TEST_F(SyncPage, AnIdleTabStartsAfreshWhenTheLayoutChanges)
{
    DesktopSyncScreen *screen = showPage(1280);
    screen->chooseTab(1);
    settle();
    // A QPointer turns null once its widget is deleted, which is how the test sees that the old
    // tab is gone.
    QPointer<WifiSyncTab> before = wifiTab();
    connectPhone(0);
    // The client is kept through its shared_ptr, so it can still be inspected after its tab is
    // deleted.
    const std::shared_ptr<WifiSyncClient> client = before->client();
    resizeWindow(1099);
    EXPECT_FALSE(screen->isWide());
    EXPECT_EQ(screen->selectedTab(), 1);
    EXPECT_TRUE(before.isNull());
    ASSERT_NE(wifiTab(), nullptr);
    EXPECT_EQ(wifiTab()->status(), QStringLiteral("Not connected"));
    // Dropping the idle tab also disconnects the client it held.
    EXPECT_FALSE(client->isConnected());
}

TEST_F(SyncPage, AWifiSyncRunsOnAcrossLayoutChanges)
{
    phone.addFile("patients/Case 1/a.jpg", "first file");
    phone.addFile("patients/Case 1/b.jpg", "second file");
    // Each pair gives a patient name and a number; the destination folder is named from both, here
    // "Case 1-7".
    phone.useTreeOfFiles({{"Case 1", 7}});
    phone.setPatients(R"({"patients":[{"name":"Case 1","fileCount":2}]})");
    // Only the first download request gets the held answer, so the sync stops on its first file
    // until the test releases it.
    phone.script("GET", "/api/download", heldFile("first file"), 1);

    DesktopSyncScreen *screen = showPage(1280);
    screen->chooseTab(1);
    settle();
    connectPhone(1);
    const QString destination = chooseWifiDestination();
    QPointer<WifiSyncTab> tab = wifiTab();
    tab->syncButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return phone.heldCount() == 1; }, 5000));

    // Going compact and then wide again while the sync runs; the same tab object must survive both
    // changes.
    resizeWindow(1099);
    EXPECT_FALSE(screen->isWide());
    resizeWindow(1100);
    EXPECT_TRUE(screen->isWide());
    ASSERT_EQ(wifiTab(), tab.data());
    EXPECT_TRUE(tab->client()->isConnected());

    phone.releaseHeld();
    waitForWifiSync();
    EXPECT_TRUE(QFile::exists(destination + QStringLiteral("/Case 1-7/a.jpg")));
    EXPECT_TRUE(QFile::exists(destination + QStringLiteral("/Case 1-7/b.jpg")));
    EXPECT_EQ(tab->lastSync(), QStringLiteral("2024-05-01 14:03"));
    // The two bodies total 21 bytes, which shows as 0.0 MB to one decimal place.
    EXPECT_EQ(snackText(), QStringLiteral("Downloaded 2 of 2 files (0.0 MB)"));
}

TEST_F(SyncPage, ACloudCopyKeepsItsOutcomeAcrossALayoutChange)
{
    put(StorageBackend::cloud, QStringLiteral("%1/Anna/scan.pdf").arg(doctorId), "scan");
    // The fault makes the storage server hold the GET for this object until releaseHeld, which
    // keeps the cloud copy running while the layout changes.
    FakeFault held;
    held.method = "GET";
    held.pathPattern = objectPattern(QStringLiteral("%1/Anna/scan.pdf").arg(doctorId).toStdString());
    held.hold = true;
    storage.addFault(held);

    DesktopSyncScreen *screen = showPage(1280);
    dialogs.answer({folder(QStringLiteral("copy"))});
    QPointer<CloudSyncTab> tab = cloudTab();
    tab->folderSelector()->browseButton()->click();
    tab->syncButton()->click();
    // answer(true) accepts the confirmation dialog that the sync button opens before the copy
    // starts.
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(QTest::qWaitFor([this] { return storage.heldCount() == 1; }, 5000));

    resizeWindow(1099);
    EXPECT_FALSE(screen->isWide());
    // Unlike the idle WiFi tab, a cloud tab that is copying is kept across the switch to the
    // compact layout.
    ASSERT_EQ(cloudTab(), tab.data());
    storage.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->isSyncing(); }, 5000));
    EXPECT_EQ(tab->lastSync(), QStringLiteral("2024-05-01 14:03"));
    EXPECT_EQ(snackText(), QStringLiteral("Sync completed successfully!"));
    EXPECT_TRUE(QFile::exists(folder(QStringLiteral("copy/Anna/scan.pdf"))));
}

// stop is the answer given to the dialog that asks whether to leave a running WiFi sync.
struct LeaveCase {
    const char *name;
    bool stop;
};

void PrintTo(const LeaveCase &c, std::ostream *out)
{
    *out << c.name;
}

class LeavingAWifiSync : public SyncCentreTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingAWifiSync, AsksFirstAndStopsOnlyWhenConfirmed)
{
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        phone.addFile(std::string("patients/Case 1/") + name, "bytes of " + std::string(name));
    phone.useTreeOfFiles({{"Case 1", 7}});
    phone.setPatients(R"({"patients":[{"name":"Case 1","fileCount":3}]})");
    // The second download, b.jpg, is held, so the user leaves while a file is on its way and after
    // a.jpg has arrived.
    phone.script("GET", "/api/download", heldFile("bytes of b.jpg"), 2);

    DesktopSyncScreen *screen = showPage();
    screen->chooseTab(1);
    settle();
    connectPhone(1);
    const QString destination = chooseWifiDestination();
    QPointer<WifiSyncTab> tab = wifiTab();
    // Turning deletion on makes the sync ask first and confirm each received file to the phone.
    tab->deleteOption()->toggle()->click();
    tab->syncButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() != nullptr; }, 5000));
    ASSERT_TRUE(answer(true)); // the phone may delete the files
    ASSERT_TRUE(QTest::qWaitFor([this] { return phone.heldCount() == 1; }, 5000));

    // Clicking the cloud item while the WiFi sync runs opens a dialog instead of switching, so tab
    // 1 stays selected until it is answered.
    screen->sidebar()->items()[0]->click();
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(screen->selectedTab(), 1);
    ASSERT_TRUE(answer(GetParam().stop));
    phone.releaseHeld();

    // Keeping the sync lets all three files arrive, and each of them is confirmed to the phone.
    if (!GetParam().stop) {
        ASSERT_EQ(wifiTab(), tab.data());
        waitForWifiSync();
        EXPECT_EQ(phone.requestsTo("POST", "/api/confirm").size(), 3u);
        EXPECT_EQ(snackText(), QStringLiteral("Downloaded 3 of 3 files (0.0 MB)"));
        return;
    }
    // Stopping switches to the cloud tab and deletes the WiFi tab.
    EXPECT_EQ(screen->selectedTab(), 0);
    EXPECT_TRUE(tab.isNull());
    // The file on its way arrives, unconfirmed; the next is never asked for.
    ASSERT_TRUE(QTest::qWaitFor([] { return RunningSyncs::count() == 0; }, 5000));
    EXPECT_TRUE(QFile::exists(destination + QStringLiteral("/Case 1-7/b.jpg")));
    // Two downloads were requested (a.jpg, and b.jpg which was held) and c.jpg never was; only
    // a.jpg was confirmed, so the phone still holds b.jpg.
    EXPECT_EQ(phone.requestsTo("GET", "/api/download").size(), 2u);
    EXPECT_EQ(phone.requestsTo("POST", "/api/confirm").size(), 1u);
    EXPECT_TRUE(phone.hasFile("patients/Case 1/b.jpg"));
    // A stopped sync shows no summary snack bar.
    EXPECT_EQ(snackText(), std::nullopt);
    screen->chooseTab(1);
    settle();
    // Coming back to the WiFi tab gives a fresh tab that is not connected.
    EXPECT_EQ(wifiTab()->status(), QStringLiteral("Not connected"));
}

INSTANTIATE_TEST_SUITE_P(Answers, LeavingAWifiSync,
                         ::testing::Values(LeaveCase{"keepSyncing", false}, LeaveCase{"stopSync", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// While a cloud copy runs, a click on the WiFi item is refused with a snack bar, and the cloud tab
// stays until the copy ends.
TEST_F(SyncPage, ACloudCopyKeepsItsTabUntilItEnds)
{
    put(StorageBackend::cloud, QStringLiteral("%1/Anna/scan.pdf").arg(doctorId), "scan");
    FakeFault held;
    held.method = "GET";
    held.pathPattern = objectPattern(QStringLiteral("%1/Anna/scan.pdf").arg(doctorId).toStdString());
    held.hold = true;
    storage.addFault(held);

    DesktopSyncScreen *screen = showPage();
    dialogs.answer({folder(QStringLiteral("copy"))});
    QPointer<CloudSyncTab> tab = cloudTab();
    tab->folderSelector()->browseButton()->click();
    tab->syncButton()->click();
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(QTest::qWaitFor([this] { return storage.heldCount() == 1; }, 5000));

    screen->sidebar()->items()[1]->click();
    settle();
    EXPECT_EQ(screen->selectedTab(), 0);
    ASSERT_EQ(cloudTab(), tab.data());
    EXPECT_EQ(snackText(), QStringLiteral("Wait for the cloud sync to finish before switching tabs."));
    storage.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->isSyncing(); }, 5000));
    EXPECT_EQ(tab->lastSync(), QStringLiteral("2024-05-01 14:03"));
}

TEST_F(SyncPage, LogoutStopsARunningWifiSyncBeforeAnythingElse)
{
    for (const char *name : {"a.jpg", "b.jpg"})
        phone.addFile(std::string("patients/Case 1/") + name, "bytes");
    phone.useTreeOfFiles();
    phone.setPatients(R"({"patients":[{"name":"Case 1"}]})");
    phone.script("GET", "/api/download", heldFile("bytes"), 1);

    DesktopSyncScreen *screen = showPage();
    screen->chooseTab(1);
    settle();
    connectPhone(1);
    chooseWifiDestination();
    const std::shared_ptr<WifiSyncClient> client = wifiTab()->client();
    wifiTab()->syncButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return phone.heldCount() == 1; }, 5000));
    // The sync counts in RunningSyncs while its first download is held.
    EXPECT_EQ(RunningSyncs::count(), 1);

    const QPointer<QWidget> from(screen);
    // SessionLogout::run returns a coroutine task, and the check below runs before runTask drives
    // it; the WiFi client is therefore disconnected in the task's first steps, before it waits on
    // anything.
    QCoro::Task<> logout = SessionLogout::run(from);
    // Stopped before the logout waits for anything.
    EXPECT_FALSE(client->isConnected());
    runTask(std::move(logout));
    phone.releaseHeld();
    // After the logout only the one held download was ever requested, and the stored token is
    // gone.
    ASSERT_TRUE(QTest::qWaitFor([] { return RunningSyncs::count() == 0; }, 5000));
    EXPECT_EQ(phone.requestsTo("GET", "/api/download").size(), 1u);
    EXPECT_FALSE(TokenStore::instance().token());
}

} // namespace
