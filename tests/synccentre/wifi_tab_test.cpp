/*
 * Tests the WiFi sync tab against a fake phone server: connecting by typed address or by a
 * discovered chip, the patient chips and their selection, a sync run and its summary, and deletion
 * of synced files on the phone after asking first. The WifiTab fixture opens the page on tab 1,
 * and press clicks a button and then settles, so the tab's queued updates are in place before
 * anything is checked. downloads and confirms count the requests the phone received, which tells
 * whether files were fetched and whether the phone was told to delete them. Scripted answers can
 * fail a request or hold it, so a test can look at the tab while a sync or a connection is
 * mid-way.
 */
#include "synccentre/sync_centre_fixture.h"

#include "view/sync/address_chip.h"
#include "view/sync/connection_card.h"
#include "view/sync/connection_pill.h"
#include "view/sync/desktop_sync_screen.h"
#include "view/sync/folder_selector.h"
#include "view/sync/folders_card.h"
#include "view/sync/last_sync_line.h"
#include "view/sync/option_tile.h"
#include "view/sync/patient_chip.h"
#include "view/sync/progress_card.h"
#include "view/sync/start_sync_button.h"
#include "view/sync/wifi_sync_tab.h"
#include "widgets/action_button.h"
#include "widgets/busy_overlay.h"
#include "widgets/toggle_switch.h"
#include "wifi_sync/wifi_sync_client.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <ostream>
#include <string>

namespace {

class WifiTab : public SyncCentreTest {
protected:
    // The page opens at the fixture's default width, and tab 1 is the WiFi tab.
    WifiSyncTab *openTab()
    {
        showPage();
        page->chooseTab(1);
        settle();
        return wifiTab();
    }

    // Two patients with one file each, and a file of a third.
    void twoPatients()
    {
        phone.addFile("patients/Case 1/a.jpg", "first");
        phone.addFile("patients/Case 2/b.jpg", "second");
        // "Other" has a file but is missing from the patient list, so a sync that touches it would
        // have gone beyond the listed patients.
        phone.addFile("patients/Other/c.jpg", "third");
        phone.useTreeOfFiles({{"Case 1", 7}, {"Case 2", 8}});
        phone.setPatients(R"({"patients":[{"name":"Case 1","fileCount":1},{"name":"Case 2","fileCount":1}]})");
    }

    // The settle after the click lets the slot's queued effects land before the test checks the
    // tab.
    void press(QAbstractButton *button)
    {
        button->click();
        settle();
    }

    // Confirms are sent only when deletion is on, as the tests below show with zero confirms on a
    // plain sync.
    size_t downloads() const { return phone.requestsTo("GET", "/api/download").size(); }
    size_t confirms() const { return phone.requestsTo("POST", "/api/confirm").size(); }
};

// A blank address typed into the field never reaches the phone, whether the user presses the
// connect button or Return.
TEST_F(WifiTab, ABlankAddressReachesNoPhone)
{
    WifiSyncTab *tab = openTab();
    EXPECT_EQ(tab->status(), QStringLiteral("Not connected"));
    QLineEdit *field = tab->connectionCard()->addressField();
    field->setText(QStringLiteral("   "));
    // The connect button does not start an attempt for an address of spaces: the status stays "Not
    // connected".
    press(tab->connectionCard()->connectButton());
    EXPECT_EQ(tab->status(), QStringLiteral("Not connected"));

    // Return takes the text as typed, which is no host.
    QTest::keyClick(field, Qt::Key_Return);
    // The failure status is the prefix "Connection failed: " followed by the reason.
    ASSERT_TRUE(QTest::qWaitFor([tab] { return tab->status().startsWith(QStringLiteral("Connection failed: ")); }, 5000));
    EXPECT_FALSE(tab->client()->isConnected());
    EXPECT_EQ(phone.requestCount(), 0u);
}

// Connecting lists one chip per patient entry, and selection is kept by name, so the duplicate
// "Case 1" entries count as one selected name.
TEST_F(WifiTab, ConnectingShowsThePhoneAndSelectsEveryPatient)
{
    phone.setPatients(R"({"patients":[{"name":"Case 1","fileCount":3},{"name":"Case 1"},{"name":"Case 2","fileCount":1}]})");
    WifiSyncTab *tab = openTab();
    EXPECT_FALSE(tab->foldersCard()->isVisible());
    connectPhone(3);
    ConnectionCard *card = tab->connectionCard();
    EXPECT_EQ(card->pill()->text(), QStringLiteral("Connected"));
    EXPECT_EQ(card->peerText(), QStringLiteral("127.0.0.1:%1 · Android").arg(phone.port()));
    EXPECT_EQ(tab->status(), QStringLiteral("Connected to Android device"));
    EXPECT_TRUE(card->disconnectButton()->isVisible());
    ASSERT_TRUE(tab->foldersCard()->isVisible());

    // One entry per name: tapping either chip of "Case 1" toggles both.
    FoldersCard *folders = tab->foldersCard();
    EXPECT_EQ(tab->selectedNames(), (QStringList{"Case 1", "Case 2"}));
    // The count compares the two distinct selected names with the three chips.
    EXPECT_EQ(folders->countText(), QStringLiteral("2 of 3 selected"));
    QList<PatientChip *> chips = folders->chips();
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips[0]->filesText(), QStringLiteral("3 files"));
    // An entry without a fileCount shows "0 files".
    EXPECT_EQ(chips[1]->filesText(), QStringLiteral("0 files"));
    // Tapping the second "Case 1" chip also deselects the first, because both stand for the same
    // name.
    press(chips[1]);
    EXPECT_FALSE(chips[0]->isSelected());
    EXPECT_FALSE(chips[1]->isSelected());
    EXPECT_TRUE(chips[2]->isSelected());
    EXPECT_EQ(folders->countText(), QStringLiteral("1 of 3 selected"));
    press(chips[0]);
    // A name selected again goes to the end of the list, so the order follows the order of
    // selection.
    EXPECT_EQ(tab->selectedNames(), (QStringList{"Case 2", "Case 1"}));

    // The start button needs a destination and a selection.
    EXPECT_FALSE(tab->syncButton()->isEnabled());
    chooseWifiDestination();
    EXPECT_TRUE(tab->syncButton()->isEnabled());
    press(qobject_cast<QAbstractButton *>(folders->clearButton()));
    EXPECT_EQ(folders->countText(), QStringLiteral("0 of 3 selected"));
    EXPECT_FALSE(tab->syncButton()->isEnabled());
    // Select-all restores every distinct name: 2 of 3 again.
    press(qobject_cast<QAbstractButton *>(folders->selectAllButton()));
    EXPECT_EQ(folders->countText(), QStringLiteral("2 of 3 selected"));
    EXPECT_TRUE(tab->syncButton()->isEnabled());

    // Disconnecting hides the folders card and disables the sync button, even though a destination
    // is still chosen.
    press(card->disconnectButton());
    EXPECT_EQ(tab->status(), QStringLiteral("Disconnected"));
    EXPECT_EQ(card->pill()->text(), QStringLiteral("Not Connected"));
    EXPECT_FALSE(tab->foldersCard()->isVisible());
    EXPECT_FALSE(tab->syncButton()->isEnabled());
}

// When the folders card is hidden, the destination card follows the connection card with the same
// gap the folders card had, so the hidden card adds no spacing.
TEST_F(WifiTab, TheHiddenFoldersSectionLeavesNoGap)
{
    phone.setPatients(R"({"patients":[{"name":"Case 1"}]})");
    WifiSyncTab *tab = openTab();
    const auto gapBelowConnection = [tab](QWidget *next) {
        // Every pending layout first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget *card = tab->connectionCard();
        // The gap is the top of the next widget minus the bottom of the connection card, both
        // mapped into the tab's coordinates.
        return next->mapTo(tab, QPoint()).y() - card->mapTo(tab, QPoint(0, card->height())).y();
    };
    connectPhone(1);
    ASSERT_TRUE(tab->foldersCard()->isVisible());
    const int toFolders = gapBelowConnection(tab->foldersCard());
    press(tab->connectionCard()->disconnectButton());
    ASSERT_FALSE(tab->foldersCard()->isVisible());
    EXPECT_EQ(gapBelowConnection(tab->destinationCard()), toFolders);
}

// A refused handshake, or a connection whose patient list fails, leaves the patients already shown
// in place.
TEST_F(WifiTab, AFailedConnectionOrListKeepsTheEarlierPatients)
{
    phone.setPatients(R"({"patients":[{"name":"Case 1"}]})");
    WifiSyncTab *tab = openTab();
    connectPhone(1);
    // Deselecting the only chip lets the test show later that a failed list does not reset the
    // selection.
    press(tab->foldersCard()->chips()[0]);
    ASSERT_TRUE(tab->selectedNames().isEmpty());

    TransferAnswer refused;
    refused.status = 500;
    refused.body = "{}";
    // Only the next handshake is answered with 500; the one after it succeeds again.
    phone.script("GET", "/api/handshake", refused, 1);
    press(tab->connectionCard()->connectButton());
    ASSERT_TRUE(QTest::qWaitFor([tab] { return tab->status() == QStringLiteral("Connection failed: 500"); }, 5000));
    settle();
    EXPECT_FALSE(tab->foldersCard()->isVisible());
    EXPECT_EQ(tab->patients().size(), 1);

    // Accepted, but the list fails: the connection stands, the list stays.
    phone.script("GET", "/api/patients", refused, 1);
    press(tab->connectionCard()->connectButton());
    // Two patient requests in total: the first from the earlier connection, the second from this
    // one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return phone.requestsTo("GET", "/api/patients").size() == 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return snackText().has_value(); }, 5000));
    EXPECT_EQ(snackText(), QStringLiteral("Could not list the patient folders: Exception: Failed to list patients: 500"));
    EXPECT_EQ(tab->status(), QStringLiteral("Connected to Android device"));
    EXPECT_EQ(tab->patients().size(), 1);
    EXPECT_TRUE(tab->selectedNames().isEmpty());
}

// A scan runs once even if the discover button is pressed again while it runs, shows the busy
// overlay meanwhile, and lists one chip per found address; tapping a chip connects to that phone.
TEST_F(WifiTab, DiscoveryRunsOnceBehindItsLayerAndItsChipsConnect)
{
    // A second fake phone on another loopback address with the same port, which answers the
    // handshake as iOS.
    FakeTransferServer other("127.0.0.2", phone.port());
    other.setHandshake(R"({"platform":"iOS"})");
    other.setPatients(R"({"patients":[{"name":"Other phone's patient"}]})");
    other.start();
    // discovered is what the fixture's fake discovery returns; holdDiscovery keeps the scan from
    // ending until releaseDiscovery.
    discovered = {phone.hostText(), other.hostText()};
    holdDiscovery = true;
    WifiSyncTab *tab = openTab();
    ConnectionCard *card = tab->connectionCard();

    press(card->discoverButton());
    EXPECT_TRUE(tab->isScanning());
    EXPECT_TRUE(tab->overlay()->isActive());
    EXPECT_EQ(tab->overlay()->text(), QStringLiteral("Scanning network..."));
    EXPECT_EQ(card->discoverButton()->text(), QStringLiteral("Scanning..."));
    // A second press while the search provably still runs.
    press(card->discoverButton());
    holdDiscovery = false;
    releaseDiscovery();
    ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->isScanning(); }, 5000));
    settle();
    // The fixture counts started scans in discoveries, so 1 shows that the second press did not
    // start another.
    EXPECT_EQ(discoveries, 1);
    EXPECT_FALSE(tab->overlay()->isActive());
    ASSERT_EQ(card->chips().size(), 2);
    // Discovery only lists; nothing connects by itself.
    EXPECT_FALSE(tab->client()->isConnected());

    press(card->chips()[0]);
    // The first fake phone has no patients set, so the chip's connection ends with an empty list.
    ASSERT_TRUE(QTest::qWaitFor([tab] { return tab->patients().isEmpty() && tab->client()->isConnected(); }, 5000));
    EXPECT_EQ(card->addressField()->text(), phone.hostText());
    // A chip tapped while connected switches phones.
    press(card->chips()[1]);
    ASSERT_TRUE(QTest::qWaitFor([tab] { return tab->patients().size() == 1; }, 5000));
    EXPECT_EQ(card->addressField()->text(), other.hostText());
    EXPECT_EQ(card->peerText(), QStringLiteral("127.0.0.2:%1 · iOS").arg(phone.port()));
    EXPECT_EQ(tab->selectedNames(), QStringList{"Other phone's patient"});

    // A later scan that finds nothing replaces the earlier chips with none.
    discovered.clear();
    press(card->discoverButton());
    ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->isScanning(); }, 5000));
    settle();
    EXPECT_TRUE(card->chips().isEmpty());
}

// Two connections are started, and the first one's patient list arrives after the second has
// finished; the late list must not replace the newer one.
TEST_F(WifiTab, AnOlderConnectionAttemptCannotWinOverANewerOne)
{
    FakeTransferServer other("127.0.0.2", phone.port());
    other.setPatients(R"({"patients":[{"name":"Newer"}]})");
    other.start();
    // The first phone accepts, but its patient list comes late.
    TransferAnswer slowList;
    slowList.body = R"({"patients":[{"name":"Older"}]})";
    slowList.holdBeforeAnswer = true;
    // The first phone's patient list is held until released.
    phone.script("GET", "/api/patients", slowList, 1);
    WifiSyncTab *tab = openTab();
    QLineEdit *field = tab->connectionCard()->addressField();
    field->setText(phone.hostText());
    press(tab->connectionCard()->connectButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return phone.heldCount() == 1; }, 5000));
    field->setText(other.hostText());
    press(tab->connectionCard()->connectButton());
    ASSERT_TRUE(QTest::qWaitFor([tab] { return tab->patients().size() == 1; }, 5000));
    phone.releaseHeld();
    // The older list arrives, and is dropped.
    EXPECT_FALSE(QTest::qWaitFor([tab] { return tab->selectedNames() != QStringList{"Newer"}; }, 500));
    // No request is still held, so the older list was really delivered and dropped, not just
    // pending.
    EXPECT_EQ(phone.heldCount(), 0);
    EXPECT_EQ(tab->patients().first().name, QStringLiteral("Newer"));
    EXPECT_TRUE(tab->connectionCard()->peerText().startsWith(QStringLiteral("127.0.0.2:")));
}

TEST_F(WifiTab, ASyncCopiesTheSelectedPatientsAndReportsItsSummary)
{
    twoPatients();
    WifiSyncTab *tab = openTab();
    connectPhone(2);
    // Deselecting Case 2 leaves only Case 1 to sync.
    press(tab->foldersCard()->chips()[1]);
    const QString destination = chooseWifiDestination();
    // The phone holds the file while the running sync is looked at.
    TransferAnswer held;
    held.holdBeforeAnswer = true;
    held.asThePhone = true;
    phone.script("GET", "/api/download", held, 1);
    press(tab->syncButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return phone.heldCount() == 1; }, 5000));
    EXPECT_TRUE(tab->isSyncing());
    EXPECT_TRUE(tab->progressCard()->isVisible());
    EXPECT_FALSE(tab->syncButton()->isEnabled());
    phone.releaseHeld();
    waitForWifiSync();

    // 5 is the length of "first", the body of a.jpg.
    EXPECT_EQ(QFile(destination + QStringLiteral("/Case 1-7/a.jpg")).size(), 5);
    EXPECT_FALSE(QFile::exists(destination + QStringLiteral("/Case 2-8/b.jpg")));
    EXPECT_EQ(downloads(), 1u);
    // Without deletion nothing is confirmed to the phone.
    EXPECT_EQ(confirms(), 0u);
    EXPECT_EQ(tab->status(), QStringLiteral("Sync complete: 1/1 files"));
    EXPECT_EQ(tab->progressCard()->countText(), QStringLiteral("1 / 1"));
    // The progress card is shown only while the sync runs.
    EXPECT_FALSE(tab->progressCard()->isVisible());
    EXPECT_EQ(tab->lastSyncLine()->text(), QStringLiteral("Last sync: 2024-05-01 14:03"));
    EXPECT_EQ(snackText(), QStringLiteral("Downloaded 1 of 1 files (0.0 MB)"));
    EXPECT_EQ(snackKind(), SnackBar::Kind::neutral);
    EXPECT_TRUE(tab->syncButton()->isEnabled());
}

// A listed patient with no files in the tree ends the sync at once as a success, still setting the
// last sync time.
TEST_F(WifiTab, FoldersWithoutFilesSucceedAtOnce)
{
    phone.addFile("patients/Other/c.jpg", "third");
    phone.useTreeOfFiles();
    phone.setPatients(R"({"patients":[{"name":"Case 9"}]})");
    WifiSyncTab *tab = openTab();
    connectPhone(1);
    chooseWifiDestination();
    press(tab->syncButton());
    waitForWifiSync();
    EXPECT_EQ(snackText(), QStringLiteral("Downloaded 0 of 0 files (0.0 MB)"));
    EXPECT_EQ(tab->lastSync(), QStringLiteral("2024-05-01 14:03"));
    EXPECT_EQ(downloads(), 0u);
}

// confirm is the answer given to the dialog that asks about deleting files on the phone.
struct DeletionCase {
    const char *name;
    bool confirm;
};

void PrintTo(const DeletionCase &c, std::ostream *out)
{
    *out << c.name;
}

class WifiTabDeletion : public WifiTab, public ::testing::WithParamInterface<DeletionCase> {};

// With deletion on, the sync asks first and names the number of files the phone will delete; only
// an accepted dialog starts it.
TEST_P(WifiTabDeletion, AsksNamingHowManyFilesThePhoneDeletes)
{
    twoPatients();
    WifiSyncTab *tab = openTab();
    connectPhone(2);
    const QString destination = chooseWifiDestination();
    press(tab->deleteOption()->toggle());
    ASSERT_TRUE(tab->deleteAfterSync());
    press(tab->syncButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() != nullptr; }, 5000));
    // The sync button stays disabled while the question is open.
    EXPECT_FALSE(tab->syncButton()->isEnabled());
    const QString message = dialog()->findChild<QLabel *>(QStringLiteral("message"))->text();
    // Two files: one each in Case 1 and Case 2; the file under Other is not counted.
    EXPECT_TRUE(message.contains(QStringLiteral("2 files"))) << message.toStdString();
    ASSERT_TRUE(answer(GetParam().confirm));

    // Declined: nothing is fetched or confirmed, all three phone files stay, and the tree was
    // fetched once, for the count.
    if (!GetParam().confirm) {
        EXPECT_FALSE(tab->isSyncing());
        EXPECT_TRUE(tab->syncButton()->isEnabled());
        EXPECT_EQ(downloads(), 0u);
        EXPECT_EQ(confirms(), 0u);
        EXPECT_EQ(phone.files().size(), 3u);
        EXPECT_TRUE(tab->lastSync().isEmpty());
        EXPECT_EQ(phone.requestsTo("GET", "/api/tree").size(), 1u);
        return;
    }
    waitForWifiSync();
    // The count asked about and the files synced come from one tree.
    EXPECT_EQ(phone.requestsTo("GET", "/api/tree").size(), 1u);
    EXPECT_TRUE(QFile::exists(destination + QStringLiteral("/Case 1-7/a.jpg")));
    EXPECT_TRUE(QFile::exists(destination + QStringLiteral("/Case 2-8/b.jpg")));
    // Each received file is confirmed, so the phone deletes both and keeps only the one outside
    // the listed patients.
    EXPECT_EQ(confirms(), 2u);
    EXPECT_EQ(phone.files(), std::vector<std::string>{"patients/Other/c.jpg"});
    EXPECT_EQ(snackText(), QStringLiteral("Downloaded 2 of 2 files (0.0 MB)"));
}

INSTANTIATE_TEST_SUITE_P(Answers, WifiTabDeletion,
                         ::testing::Values(DeletionCase{"cancelled", false}, DeletionCase{"confirmed", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The phone lists its patients with what it holds; after a sync that had
// it delete files the chips count what is left.
TEST_F(WifiTab, AfterASyncWithDeletionTheChipsCountWhatThePhoneStillHolds)
{
    // Case 1 holds three files and Case 2 one.
    for (const char *path : {"patients/Case 1/a.jpg", "patients/Case 1/b.jpg", "patients/Case 1/c.jpg",
                             "patients/Case 2/d.jpg"})
        phone.addFile(path, "scan");
    phone.useTreeOfFiles({{"Case 1", 7}, {"Case 2", 8}});
    // The phone's patient list counts the files it holds at the moment it is asked, so the refresh
    // after the sync sees the deletions.
    phone.usePatientsOfFiles();
    // This one does not arrive, so the phone keeps it.
    TransferAnswer broken;
    broken.status = 500;
    broken.body = "";
    // Downloads of c.jpg are answered with 500, so c.jpg is never confirmed.
    phone.script("GET", "/api/download", broken, 0, std::string("patients/Case 1/c.jpg"));
    WifiSyncTab *tab = openTab();
    connectPhone(2);
    FoldersCard *folders = tab->foldersCard();
    ASSERT_EQ(folders->chips()[0]->filesText(), QStringLiteral("3 files"));
    // Deselecting Case 2 leaves Case 1 as the only patient synced.
    press(folders->chips()[1]);
    chooseWifiDestination();
    press(tab->deleteOption()->toggle());
    press(tab->syncButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() != nullptr; }, 5000));
    ASSERT_TRUE(answer(true));
    waitForWifiSync();
    // a.jpg and b.jpg were confirmed and deleted; c.jpg and d.jpg remain, 4 - 2 = 2.
    ASSERT_EQ(phone.files().size(), 2u);

    // The Case 1 chip goes from 3 files to 1 once the refreshed list arrives.
    ASSERT_TRUE(QTest::qWaitFor([folders] { return folders->chips()[0]->filesText() == QStringLiteral("1 files"); }, 5000))
        << folders->chips()[0]->filesText().toStdString();
    settle();
    const QList<PatientChip *> chips = folders->chips();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0]->name(), QStringLiteral("Case 1"));
    EXPECT_EQ(chips[1]->filesText(), QStringLiteral("1 files"));
    // The selection stays as the doctor left it.
    EXPECT_EQ(tab->selectedNames(), QStringList{"Case 1"});
    EXPECT_TRUE(chips[0]->isSelected());
    EXPECT_EQ(folders->countText(), QStringLiteral("1 of 2 selected"));
}

// A patient the phone no longer lists after the sync is no longer selected:
// a later sync would take files the doctor cannot see chosen.
TEST_F(WifiTab, AfterASyncWithDeletionAPatientThePhoneDroppedIsNoLongerSelected)
{
    twoPatients();
    TransferAnswer afterSync;
    afterSync.body = R"({"patients":[{"name":"Case 2","fileCount":1}]})";
    // The second patients request, the refresh after the sync, lists only Case 2, as if the phone
    // had dropped Case 1.
    phone.script("GET", "/api/patients", afterSync, 2);
    WifiSyncTab *tab = openTab();
    connectPhone(2);
    // Deselecting Case 2 leaves Case 1 as the only selection.
    press(tab->foldersCard()->chips()[1]);
    chooseWifiDestination();
    press(tab->deleteOption()->toggle());
    press(tab->syncButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() != nullptr; }, 5000));
    ASSERT_TRUE(answer(true));
    waitForWifiSync();

    ASSERT_TRUE(QTest::qWaitFor([tab] { return tab->patients().size() == 1; }, 5000));
    settle();
    EXPECT_EQ(phone.requestsTo("GET", "/api/patients").size(), 2u);
    // Case 1 is no longer listed, so its selection is dropped, nothing stays selected and the sync
    // button is disabled.
    EXPECT_TRUE(tab->selectedNames().isEmpty());
    ASSERT_EQ(tab->foldersCard()->chips().size(), 1);
    EXPECT_EQ(tab->foldersCard()->chips()[0]->name(), QStringLiteral("Case 2"));
    EXPECT_EQ(tab->foldersCard()->countText(), QStringLiteral("0 of 1 selected"));
    EXPECT_FALSE(tab->syncButton()->isEnabled());
}

TEST_F(WifiTab, APartlyFailedSyncIsShownInRed)
{
    twoPatients();
    TransferAnswer broken;
    broken.status = 500;
    broken.body = "";
    // Downloads of b.jpg fail, so one of the two files fails.
    phone.script("GET", "/api/download", broken, 0, std::string("patients/Case 2/b.jpg"));
    WifiSyncTab *tab = openTab();
    connectPhone(2);
    chooseWifiDestination();
    press(tab->syncButton());
    waitForWifiSync();
    EXPECT_EQ(snackText(), QStringLiteral("Downloaded 1 of 2 files (0.0 MB) — 1 failed"));
    // A sync with a failed file shows its summary as a failure snack bar rather than a neutral
    // one.
    EXPECT_EQ(snackKind(), SnackBar::Kind::failure);
    EXPECT_EQ(tab->status(), QStringLiteral("Sync complete: 1/2 files"));
    // A partly failed sync sets no last sync time, and the last sync line stays hidden.
    EXPECT_TRUE(tab->lastSync().isEmpty());
    EXPECT_FALSE(tab->lastSyncLine()->isVisible());
}

// Deletion turned on after a sync has started asks nothing and confirms nothing for that sync; the
// phone keeps all three files.
TEST_F(WifiTab, TurningDeletionOnDuringASyncConfirmsNothing)
{
    twoPatients();
    TransferAnswer held;
    held.contentType = "application/octet-stream";
    held.body = "first";
    held.holdBeforeAnswer = true;
    phone.script("GET", "/api/download", held, 1);
    WifiSyncTab *tab = openTab();
    connectPhone(2);
    chooseWifiDestination();
    press(tab->syncButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return phone.heldCount() == 1; }, 5000));
    press(tab->deleteOption()->toggle());
    EXPECT_TRUE(tab->deleteAfterSync());
    EXPECT_EQ(dialog(), nullptr);
    phone.releaseHeld();
    waitForWifiSync();
    EXPECT_EQ(downloads(), 2u);
    EXPECT_EQ(confirms(), 0u);
    EXPECT_EQ(phone.files().size(), 3u);
}

} // namespace
