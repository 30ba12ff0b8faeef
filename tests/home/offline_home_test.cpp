/*
 * Checks the home page's offline view, which shows a synced record list and its record folders
 * read from the folder set as cloud_sync_path. Each test writes the list file into a temporary
 * sync folder and shows the page online. It then flips the header switch through the drive service
 * and waits until the view reports the content it read. The helpers wrap those steps and the card
 * clicks.
 */
#include "home/home_fixture.h"

#include "framework/deferred_refresh.h"
#include "platform/preferences.h"
#include "support/run_task.h"
#include "support/wait_bounds.h"
#include "view/home/desktop_home.h"
#include "view/home/home_greeting.h"
#include "view/home/offline_banner.h"
#include "view/home/offline_home_view.h"
#include "view/home/offline_records.h"
#include "widgets/no_page_found.h"
#include "widgets/records/desktop_patients_list_card.h"
#include "widgets/records/record_grid_view.h"
#include "widgets/snack_bar.h"
#include "widgets/text_montserrat.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>

namespace {

using OfflineContent = OfflineHomeView::Content;

// The home page over a sync folder in a temporary directory.
class OfflineHome : public HomeTest {
protected:
    // Points cloud_sync_path at the temporary folder before any test shows the page; a test that
    // wants no folder removes the preference again.
    void SetUp() override
    {
        ASSERT_TRUE(sync.isValid());
        prefs().setString(QStringLiteral("cloud_sync_path"), sync.path());
    }

    QString listPath(const QTemporaryDir &folder) const { return folder.filePath(OfflineRecords::fileName); }

    // A failing ASSERT here ends only this helper; the calling test goes on with the failure
    // recorded.
    static void writeList(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }

    // A missing or unreadable file gives an empty byte array.
    static QByteArray readList(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The two records of the synced list, in file order, and Anna's folder.
    void syncTwoRecords()
    {
        // Zoe comes first in the file although Anna sorts first by name, so file order can be told
        // apart from sorted order. Only Anna gets a folder, named name-id.
        writeList(listPath(sync), R"([{"id":8,"name_of_patient":"Zoe","synced_by":"phone"},
                                       {"id":7,"name_of_patient":"Anna","phone_of_patient":"0151"}])");
        ASSERT_TRUE(QDir(sync.path()).mkdir(QStringLiteral("Anna-7")));
    }

    // The switch change runs to its end, and the test then waits until the page has swapped to the
    // matching view.
    void switchMode(DesktopHome *home, bool offline)
    {
        runTask(drive->changeSwitch(offline));
        ASSERT_TRUE(QTest::qWaitFor([&] { return home->showsOfflineView() == offline; }, workTimeoutMs));
    }

    // Waits until the offline view shows what it has read.
    void waitForOffline(DesktopHome *home, OfflineContent content)
    {
        // On time-out the content that was reached is printed as a number.
        EXPECT_TRUE(QTest::qWaitFor([&] { return home->offlineView()->content() == content; }, workTimeoutMs))
            << int(home->offlineView()->content());
    }

    static QStringList cardTitles(const RecordGridView *grid)
    {
        QStringList titles;
        for (const DesktopPatientsListCard *card : grid->visibleCards())
            titles << card->model().title;
        return titles;
    }

    static void click(DesktopPatientsListCard *card)
    {
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, card->contentsRect().center());
    }

    QTemporaryDir sync;
};

TEST_F(OfflineHome, TheHeaderSwitchRedrawsThePageBetweenTheTwoViews)
{
    addRecord({{"name_of_patient", "Server record"}});
    syncTwoRecords();
    DesktopHome *home = showHome();
    EXPECT_FALSE(home->showsOfflineView());
    EXPECT_EQ(home->content(), DesktopHome::Content::grid);

    switchMode(home, true);
    waitForOffline(home, OfflineContent::records);
    OfflineHomeView *view = home->offlineView();
    EXPECT_FALSE(home->grid()->isVisible()) << "the online grid and its Delete are out of reach";
    EXPECT_TRUE(view->banner()->isVisible());
    EXPECT_EQ(view->banner()->text(), QStringLiteral("Offline Mode - Viewing Synced Data"));
    EXPECT_EQ(view->greeting()->userText()->text(), QStringLiteral("User"));
    // In file order, without a menu.
    EXPECT_EQ(cardTitles(view->grid()), (QStringList{"Zoe", "Anna"}));
    // Synced cards carry no menu button.
    for (const DesktopPatientsListCard *card : view->grid()->visibleCards())
        EXPECT_EQ(card->menuButton(), nullptr);
    EXPECT_EQ(restCalls("list-patient/"), 1) << "the mode does not reload the records";

    switchMode(home, false);
    EXPECT_TRUE(home->grid()->isVisible());
    EXPECT_EQ(home->content(), DesktopHome::Content::grid);
    EXPECT_EQ(home->filteredPatientsData().size(), 1);
}

TEST_F(OfflineHome, SyncedEventsAreDrawnAsEvents)
{
    // Of three spellings, "personalPhotos" and "PERSONAL_PHOTOS" count as events, while the all
    // lower-case "personalphotos" gives a patient card.
    writeList(listPath(sync), R"([{"id":1,"name_of_patient":"Camp","useCase":"personalPhotos"},
                                   {"id":2,"name_of_patient":"Fair","useCase":"PERSONAL_PHOTOS"},
                                   {"id":3,"name_of_patient":"Anna","useCase":"personalphotos"}])");
    DesktopHome *home = showHome();
    switchMode(home, true);
    waitForOffline(home, OfflineContent::records);
    QStringList badges;
    for (const DesktopPatientsListCard *card : home->offlineView()->grid()->visibleCards())
        badges << card->model().title + QLatin1Char(' ') + card->model().badge;
    EXPECT_EQ(badges, (QStringList{"Camp Event", "Fair Event", "Anna Patient"}));
}

TEST_F(OfflineHome, ACardOpensItsListedFolderOnTheLocalFoldersPage)
{
    syncTwoRecords();
    DesktopHome *home = showHome();
    switchMode(home, true);
    waitForOffline(home, OfflineContent::records);
    const QList<DesktopPatientsListCard *> cards = home->offlineView()->grid()->visibleCards();
    ASSERT_EQ(cards.size(), 2);

    // Zoe has no folder "Zoe-8".
    click(cards.at(0));
    // A missing folder shows a snack bar and leaves the drive on page 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SnackBar::current(home) != nullptr; }, workTimeoutMs));
    EXPECT_EQ(SnackBar::current(home)->text(), QStringLiteral("Folder not found"));
    EXPECT_EQ(drive->currentPage(), 1);

    // The drive's page, file id and file name are set first, so the click below can be seen to
    // replace and clear them.
    drive->updatePage(1, QStringLiteral("42/Anna"), QStringLiteral("Anna"));
    click(cards.at(1));
    EXPECT_EQ(drive->currentPage(), 13);
    // Anna's listed folder Anna-7 is opened by its absolute path.
    EXPECT_EQ(drive->offlinePatientPath(), QDir(sync.path()).absoluteFilePath(QStringLiteral("Anna-7")));
    EXPECT_TRUE(drive->fileId().isEmpty());
    EXPECT_TRUE(drive->fileName().isEmpty());
}

TEST_F(OfflineHome, WithoutASyncFolderItSaysSo)
{
    // Removing the preference set in SetUp leaves the page with no sync folder.
    prefs().remove(QStringLiteral("cloud_sync_path"));
    DesktopHome *home = showHome();
    switchMode(home, true);
    waitForOffline(home, OfflineContent::syncFolderNotSet);
    EXPECT_EQ(home->offlineView()->notSetState()->titleText()->text(), QStringLiteral("Sync Folder Not Set"));
    EXPECT_FALSE(home->offlineView()->banner()->isVisible());
}

TEST_F(OfflineHome, TheOnlineStartCreatesAMissingList)
{
    DesktopHome *home = showHome();
    // The list is created while the page starts online, before any switch to offline.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(listPath(sync)); }, workTimeoutMs));
    EXPECT_EQ(readList(listPath(sync)), QByteArray("[]"));
    switchMode(home, true);
    waitForOffline(home, OfflineContent::noSyncedData);
    EXPECT_EQ(home->offlineView()->noDataState()->titleText()->text(), QStringLiteral("No Synced Data"));
}

// A list that cannot be read leaves the view as it was: at first empty.
class UnreadableList : public OfflineHome, public ::testing::WithParamInterface<const char *> {};

TEST_P(UnreadableList, ShowsNoSyncedData)
{
    writeList(listPath(sync), GetParam());
    DesktopHome *home = showHome();
    switchMode(home, true);
    waitForOffline(home, OfflineContent::noSyncedData);
    // The unreadable file is left exactly as written and is not replaced with an empty list.
    EXPECT_EQ(readList(listPath(sync)), QByteArray(GetParam()));
}

// Cases are named by index so the test names do not hold the JSON.
INSTANTIATE_TEST_SUITE_P(Lists, UnreadableList,
                         ::testing::Values(R"({"id":7})", R"([{"id":7,"name_of_patient":"Anna"},1])"),
                         [](const auto &info) { return std::string(info.index == 0 ? "AnObject" : "ANonObjectElement"); });

// A change of the storage state redraws the view without rebinding the
// grid, so the doctor's place in a long list stays.
TEST_F(OfflineHome, ARedrawKeepsThePlaceInTheList)
{
    QByteArray list = "[";
    // Thirty records, P0 to P29 with ids 0 to 29, enough for the grid to scroll; a comma goes
    // before every element but the first.
    for (int i = 0; i < 30; ++i)
        list += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"name_of_patient":"P)"
                + QByteArray::number(i) + "\"}";
    writeList(listPath(sync), list + "]");
    DesktopHome *home = showHome();
    switchMode(home, true);
    waitForOffline(home, OfflineContent::records);
    QScrollBar *bar = home->offlineView()->grid()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Half the maximum is a place at neither end, so a reset to either end would show.
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();

    // The change schedules one redraw; the place is read once it has run.
    auto *redraw = home->findChild<DeferredRefresh *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(redraw, nullptr);
    // A page update is a storage state change and schedules the redraw.
    drive->updatePage(1);
    EXPECT_TRUE(redraw->isPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !redraw->isPending(); }, workTimeoutMs));
    EXPECT_EQ(bar->value(), place);
}

TEST_F(OfflineHome, AnotherSyncFolderIsReadAtTheNextDrawing)
{
    syncTwoRecords();
    DesktopHome *home = showHome();
    switchMode(home, true);
    waitForOffline(home, OfflineContent::records);

    QTemporaryDir other;
    writeList(listPath(other), R"([{"id":1,"name_of_patient":"Other"}])");
    prefs().setString(QStringLiteral("cloud_sync_path"), other.path());
    // Reconfiguring the sync root makes the view read the new folder without a mode switch.
    runTask(drive->configureDesktopSyncRoot());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cardTitles(home->offlineView()->grid()) == QStringList{"Other"}; }, workTimeoutMs));
    EXPECT_EQ(home->offlineRecords()->loadedSyncPath(), other.path());
}

} // namespace
