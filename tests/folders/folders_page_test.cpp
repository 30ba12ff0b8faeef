/*
 * Tests the folder page of a patient record: its layout, its placeholder, empty and row states,
 * selection through row boxes, the header box and the selection bar, relisting, the create,
 * rename, recolour and delete dialogs, name checks, and downloads of selected folders with their
 * clash and differing-file questions. Each test picks a storage backend, makes folders under the
 * record, shows the page, drives it with clicks, and then checks the page, the stored tree and the
 * chosen target directory. Parameterized suites run the same steps on both backends and with every
 * dialog answer. Listings and downloads finish asynchronously, so waits go through QTest::qWaitFor
 * bounded by workTimeoutMs.
 */
#include "folders/folders_fixture.h"

#include "controller/storage_layout.h"
#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "support/run_task.h"
#include "support/wait_bounds.h"
#include "view/details/create_folder.h"
#include "view/details/delete_folder.h"
#include "view/details/desktop_patients_details_folder.h"
#include "view/details/differing_files_dialog.h"
#include "view/details/download_progress_card.h"
#include "view/details/folder_clash_dialog.h"
#include "view/details/folder_color_row.h"
#include "view/details/folder_empty_state.h"
#include "view/details/folder_list_model.h"
#include "view/details/folder_list_view.h"
#include "view/details/folder_page_header.h"
#include "view/details/folder_selection_bar.h"
#include "view/details/folder_shimmer_rows.h"
#include "view/details/folder_table_header.h"
#include "view/details/kit/hover_icon_button.h"
#include "view/details/kit/modern_button.h"
#include "view/details/kit/modern_checkbox.h"
#include "view/details/kit/modern_delete_dialog.h"
#include "view/details/kit/dialog_button.h"
#include "view/details/kit/selection_button.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Content = DesktopPatientsDetailsFolder::Content;
using Target = ModernFolderCard::Target;

// Returns the names in the order page->folders() yields them, so comparing the result with a
// literal list checks order as well as content.
QStringList rowNames(DesktopPatientsDetailsFolder *page)
{
    QStringList names;
    for (const StorageFolder &folder : page->folders())
        names.append(folder.name);
    return names;
}

// The row of the folder `name`: the device lists in the file system's order.
int rowOf(DesktopPatientsDetailsFolder *page, const char *name)
{
    // indexOf gives -1 for an absent name; the check records a non-fatal failure that names it,
    // and the -1 is still returned to the caller.
    const int row = int(rowNames(page).indexOf(QString::fromLatin1(name)));
    EXPECT_GE(row, 0) << name;
    return row;
}

using FoldersPage = FoldersTest;

// Right edges are measured in page coordinates, so each part must end exactly 320 pixels short of
// the page's width. For a page 1200 wide, every edge must sit at x = 880, and the header must
// start at x = 32.
TEST_F(FoldersPage, KeepsThreeHundredTwentyPixelsFreeRightOfItsContent)
{
    useBackend(StorageBackend::device);
    makeFolder(QStringLiteral("Scans"));
    DesktopPatientsDetailsFolder *page = showPage();
    // The point (width, 0) of a part, mapped into the page, gives that part's right edge as an x
    // in page coordinates, whatever widgets lie between them.
    const auto rightEdge = [page](QWidget *part) { return part->mapTo(page, QPoint(part->width(), 0)).x(); };
    const int right = page->width() - 320;
    EXPECT_EQ(rightEdge(page->header()), right);
    EXPECT_EQ(rightEdge(page->tableHeader()), right);
    // The list's parent is measured rather than the list itself, because the inset applies to the
    // area that holds the list.
    EXPECT_EQ(rightEdge(page->list()->parentWidget()), right) << "the list's area";
    EXPECT_EQ(page->header()->mapTo(page, QPoint(0, 0)).x(), 32);
}

TEST_F(FoldersPage, ShowsSixPlaceholderRowsWhileTheListingIsHeld)
{
    useBackend(StorageBackend::cloud);
    makeFolder(QStringLiteral("Scans"));
    makeFolder(QStringLiteral("Labs"));
    // A fault with hold set keeps every matching cloud listing request pending until releaseHeld,
    // so the page stays in its loading state for as long as the test needs.
    FakeFault hold;
    hold.method = "GET";
    hold.pathPattern = ".*/o";
    hold.hold = true;
    storage.addFault(hold);

    // The drive is pointed at the record before the page is built, so the page's first listing is
    // for "Anna". The page is pushed directly rather than through showPage, so its state can be
    // observed before the listing ends.
    drive->updatePage(11, record(), QStringLiteral("Anna"));
    auto *page = new DesktopPatientsDetailsFolder;
    (void)window.navigator->push(new PageRoute(page));
    // The single held request shows that the listing has started. processEvents then lets the page
    // apply its placeholder state before the checks run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, workTimeoutMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->content(), Content::placeholders);
    EXPECT_TRUE(page->placeholders()->isVisible());
    EXPECT_FALSE(page->emptyState()->isVisible());

    // Once the request is released, the listing completes and the page moves from placeholders to
    // rows; Labs comes before Scans even though Scans was made first.
    storage.releaseHeld();
    waitForListing(page);
    EXPECT_EQ(page->content(), Content::rows);
    EXPECT_TRUE(page->list()->isVisible());
    EXPECT_EQ(rowNames(page), (QStringList{QStringLiteral("Labs"), QStringLiteral("Scans")}));
    EXPECT_EQ(page->header()->recordName(), QStringLiteral("Anna"));
}

TEST_F(FoldersPage, ARecordWithoutSubFoldersShowsTheEmptyState)
{
    useBackend(StorageBackend::device);
    DesktopPatientsDetailsFolder *page = showPage();
    EXPECT_EQ(page->content(), Content::empty);
    EXPECT_TRUE(page->emptyState()->isVisible());
    // Collects the label texts in child order, so both the order and the wording of the two lines
    // are checked.
    QStringList texts;
    for (const QLabel *label : page->emptyState()->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("No Folders Found"), QStringLiteral("Create a new folder to get started")}));
}

TEST_F(FoldersPage, SelectionFollowsTheRowsTheHeaderBoxAndTheBar)
{
    useBackend(StorageBackend::device);
    for (const char *name : {"A", "B", "C"})
        makeFolder(QString::fromLatin1(name));
    DesktopPatientsDetailsFolder *page = showPage();
    ASSERT_EQ(page->list()->model()->rowCount(), 3);
    FolderSelectionBar *bar = page->selectionBar();
    ModernCheckbox *all = page->tableHeader()->selectAllBox();
    // Builds a four-part summary joined by '|': the bar's count or "no bar", the bar's select-all
    // text, the header box as checked, partly or empty, and the selected paths without the record
    // prefix, in selection order. For example, after ticking B then A it reads "2 selected|Select
    // All|partly|B,A".
    const auto state = [&] {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(bar->isVisible() ? bar->countText() : QStringLiteral("no bar"),
                 bar->selectAllButton()->text(),
                 all->value() ? QStringLiteral("checked") : all->isPartial() ? QStringLiteral("partly") : QStringLiteral("empty"),
                 page->selectedPaths().paths().join(QLatin1Char(',')).remove(record() + QLatin1Char('/')));
    };
    EXPECT_EQ(state(), QStringLiteral("no bar|Select All|empty|"));

    // One scripted action: a trace label, the click to make, and the summary expected afterwards,
    // in which '*' stands for every row in listing order.
    struct Step {
        const char *what;
        std::function<void()> act;
        const char *expected;
    };
    const QList<Step> steps{
        {"box of B", [&] { clickRow(page, rowOf(page, "B"), Target::checkbox); }, "1 selected|Select All|partly|B"},
        {"box of A", [&] { clickRow(page, rowOf(page, "A"), Target::checkbox); }, "2 selected|Select All|partly|B,A"},
        {"box of C", [&] { clickRow(page, rowOf(page, "C"), Target::checkbox); }, "3 selected|Deselect All|checked|B,A,C"},
        // In selection mode a tap on a row toggles it and opens nothing.
        {"tap on A", [&] { clickRow(page, rowOf(page, "A"), Target::row); }, "2 selected|Select All|partly|B,C"},
        {"header box", [&] { click(all); }, "3 selected|Deselect All|checked|*"},
        {"Deselect All", [&] { clickBar(page, bar->selectAllButton()); }, "no bar|Select All|empty|"},
        {"box of C", [&] { clickRow(page, rowOf(page, "C"), Target::checkbox); }, "1 selected|Select All|partly|C"},
        {"box of C again", [&] { clickRow(page, rowOf(page, "C"), Target::checkbox); }, "no bar|Select All|empty|"},
        {"Select All", [&] { click(all); }, "3 selected|Deselect All|checked|*"},
        {"Cancel", [&] { clickBar(page, bar->cancelButton()); }, "no bar|Select All|empty|"},
    };
    // Select all takes the rows in listing order ("*").
    const QString listed = rowNames(page).join(QLatin1Char(','));
    // The steps run in sequence and each depends on the selection the one before it left.
    // processEvents lets the bar and the header box catch up before the summary is read.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(state(), QString::fromLatin1(step.expected).replace(QLatin1Char('*'), listed));
    }
    // None of the steps above navigated away, so the drive is still on page 11.
    EXPECT_EQ(drive->currentPage(), 11);

    // A long press on a row selects it and starts selecting; letting go
    // does not toggle it back.
    FolderListView *list = page->list();
    // Aims at the centre of row B's name area, taken from ModernFolderCard::geometry, so the press
    // lands on the row itself and not on its checkbox or buttons.
    const QRect item = list->visualRect(list->model()->index(rowOf(page, "B"), 0));
    const QPoint name = list->viewport()->mapTo(&window.window, ModernFolderCard::geometry(item).name.center().toPoint());
    // Only a press is sent here. The wait passes once holding the press alone has selected B; the
    // release that follows must leave the selection unchanged.
    QTest::mousePress(window.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == QStringLiteral("1 selected|Select All|partly|B"); }, workTimeoutMs));
    QTest::mouseRelease(window.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, name);
    EXPECT_EQ(state(), QStringLiteral("1 selected|Select All|partly|B"));
    clickBar(page, bar->cancelButton());

    // Outside selection mode a tap opens the folder's files.
    clickRow(page, rowOf(page, "C"), Target::row);
    // The tap moves the drive to page 12 and records the tapped folder's path and name as the open
    // file.
    EXPECT_EQ(drive->currentPage(), 12);
    EXPECT_EQ(drive->fileId(), folderPath(QStringLiteral("C")));
    EXPECT_EQ(drive->fileName(), QStringLiteral("C"));
}

TEST_F(FoldersPage, ListsAgainWhenTheStoreOrTheRecordChangesUnderIt)
{
    useBackend(StorageBackend::device);
    makeFolder(QStringLiteral("On the device"));
    DesktopPatientsDetailsFolder *page = showPage();
    EXPECT_EQ(rowNames(page), QStringList{QStringLiteral("On the device")});

    // Stored behind the page's back: only a new listing shows them.
    put(StorageBackend::cloud, folderPath(QStringLiteral("In the cloud/.keep")), QByteArray(1, '\0'));
    useBackend(StorageBackend::cloud);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowNames(page) == QStringList{QStringLiteral("In the cloud")}; }, workTimeoutMs));
    waitForListing(page);

    // A second record under the same doctor. Giving the drive a new record must make the page list
    // that record's folders instead.
    const QString other = QString::number(doctorId) + QStringLiteral("/Bob");
    put(StorageBackend::cloud, other + QStringLiteral("/Bob's/.keep"), QByteArray(1, '\0'));
    drive->updatePage(11, other, QStringLiteral("Bob"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowNames(page) == QStringList{QStringLiteral("Bob's")}; }, workTimeoutMs));
    waitForListing(page);
    // The model's path proves that the new rows belong to Bob's record and not to Anna's.
    EXPECT_EQ(page->list()->folderModel()->folders().first().path, other + QStringLiteral("/Bob's"));
}

// Going back lands on page 1 with Anna's record still held as both the open file and the open
// folder.
TEST_F(FoldersPage, GoBackShowsTheHomePageWithTheRecordStillOpen)
{
    useBackend(StorageBackend::device);
    DesktopPatientsDetailsFolder *page = showPage();
    click(page->header()->backButton());
    EXPECT_EQ(drive->currentPage(), 1);
    EXPECT_EQ(drive->fileId(), record());
    EXPECT_EQ(drive->fileName(), QStringLiteral("Anna"));
    EXPECT_EQ(drive->folderId(), record());
    EXPECT_EQ(drive->folderName(), QStringLiteral("Anna"));
}

TEST_F(FoldersPage, EveryWayOutOfADialogReloadsButNoneShowsASnackBar)
{
    useBackend(StorageBackend::cloud);
    makeFolder(QStringLiteral("Scans"));
    DesktopPatientsDetailsFolder *page = showPage();
    // A reload the closing set off starts before what it posted is handled;
    // once that reload has ended, a second one would have been counted.
    const auto settle = [&](int listings) {
        // Waits until the expected number of listings has happened and loading has stopped. The
        // posted events are then delivered, and the count is checked again, so that any extra
        // reload would show up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cloudListings() == listings && !drive->isLoading(); }, workTimeoutMs));
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !drive->isLoading(); }, workTimeoutMs));
        EXPECT_EQ(cloudListings(), listings);
        // Every way of closing a dialog must leave no snack bar and return to the folder page.
        EXPECT_EQ(snackBarText(), QString());
        EXPECT_EQ(topScreen(), page);
    };
    // Counted from the value after showPage, which has already listed once.
    int listings = cloudListings();

    click(page->header()->actionButton());
    click(topScreenAs<CreateFolder>()->cancelButton());
    // Cancelling the create dialog still reloads once, so the expected count goes up by one.
    settle(++listings);

    clickRow(page, 0, Target::edit);
    click(topScreenAs<CreateFolder>()->cancelButton());
    settle(++listings);

    // The delete question closes on Cancel and on a tap beside it, with
    // no second dialog and no reload.
    clickRow(page, 0, Target::remove);
    click(topScreenAs<ModernDeleteDialog>()->cancelButton());
    settle(listings);
    clickRow(page, 0, Target::remove);
    ASSERT_NE(topScreenAs<ModernDeleteDialog>(), nullptr);
    window.click(QPoint(5, 5));
    settle(listings);

    // Confirming the question opens the delete dialog, and cancelling that dialog does reload, but
    // the folder stays in the cloud store.
    clickRow(page, 0, Target::remove);
    click(topScreenAs<ModernDeleteDialog>()->deleteButton());
    click(topScreenAs<DeleteFolder>()->cancelButton());
    settle(++listings);
    EXPECT_TRUE(folderExists(StorageBackend::cloud, QStringLiteral("Scans")));
}

TEST_P(FoldersOnBackend, CreatesRecoloursRenamesAndDeletesThroughTheDialogs)
{
    const StorageBackend backend = GetParam();
    DesktopPatientsDetailsFolder *page = showPage();

    click(page->header()->actionButton());
    auto *create = topScreenAs<CreateFolder>();
    ASSERT_NE(create, nullptr);
    // The surrounding blanks are typed on purpose; the row, the stored folder and the stored
    // colour all use the trimmed name "Scans".
    QTest::keyClicks(create->nameField(), QStringLiteral("  Scans  "));
    click(create->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackBarText() == QStringLiteral("Folder created successfully"); }, workTimeoutMs));
    waitForListing(page);
    EXPECT_EQ(rowNames(page), QStringList{QStringLiteral("Scans")});
    EXPECT_TRUE(folderExists(backend, QStringLiteral("Scans")));
    // A folder created without a chosen colour is stored with "#8f8f8f".
    EXPECT_EQ(storedColour(backend, QStringLiteral("Scans")), QStringLiteral("#8f8f8f"));
    EXPECT_TRUE(toastMessages().contains(QStringLiteral("Folder created successfully")));

    clickRow(page, 0, Target::edit);
    auto *edit = topScreenAs<CreateFolder>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->nameField()->text(), QStringLiteral("Scans"));
    // The edit dialog loads the stored colour asynchronously, so reading it before it arrives
    // would find no value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->selectedColor().has_value(); }, workTimeoutMs));
    EXPECT_EQ(*edit->selectedColor(), QStringLiteral("#8f8f8f"));
    FolderColorRow *colours = edit->colorRow();
    // Clicks the centre of swatch 3, mapped from the swatch strip to window coordinates; that
    // swatch carries "#f83a22".
    window.click(colours->swatches()->mapTo(&window.window, colours->swatchRect(3).center()));
    EXPECT_EQ(*edit->selectedColor(), QStringLiteral("#f83a22"));
    // Selecting the existing text first makes the typed name replace "Scans" instead of being
    // appended to it.
    edit->nameField()->selectAll();
    QTest::keyClicks(edit->nameField(), QStringLiteral("Reports"));
    click(edit->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == page; }, workTimeoutMs));
    waitForListing(page);
    EXPECT_EQ(rowNames(page), QStringList{QStringLiteral("Reports")});
    // The rename takes away the old name: no "Scans" is left in the store, and the new colour is
    // stored under "Reports".
    EXPECT_FALSE(folderExists(backend, QStringLiteral("Scans")));
    EXPECT_EQ(storedColour(backend, QStringLiteral("Reports")), QStringLiteral("#f83a22"));

    clickRow(page, 0, Target::remove);
    auto *question = topScreenAs<ModernDeleteDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->question(), QStringLiteral("Are you sure you want to delete \"Reports\"? This action cannot be undone."));
    click(question->deleteButton());
    // Confirming the question leads on to a second dialog, DeleteFolder, whose action performs the
    // delete.
    auto *remove = topScreenAs<DeleteFolder>();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->title(), QStringLiteral("Reports"));
    EXPECT_EQ(remove->bodyText(), QStringLiteral("Delete Reports"));
    click(remove->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackBarText() == QStringLiteral("Folder deleted successfully"); }, workTimeoutMs));
    waitForListing(page);
    EXPECT_EQ(page->content(), Content::empty);
    EXPECT_FALSE(folderExists(backend, QStringLiteral("Reports")));
}

// One refused name: label becomes the test-name suffix, name is put into the field, and message
// must appear as a substring of the error that is shown.
struct HostileName {
    const char *label;
    QString name;
    const char *message;
};

class RefusedNames : public FoldersTest, public ::testing::WithParamInterface<HostileName> {};

// Each name is tried first in the create dialog and then in the rename of Labs. Both passes must
// reject it before any storage or database request is made.
TEST_P(RefusedNames, AreRefusedUnderTheFieldBeforeAnythingIsStored)
{
    useBackend(StorageBackend::cloud);
    makeFolder(QStringLiteral("Scans"));
    makeFolder(QStringLiteral("Labs"));
    DesktopPatientsDetailsFolder *page = showPage();
    const HostileName &c = GetParam();

    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename ? "rename of Labs" : "create");
        if (rename)
            clickRow(page, rowOf(page, "Labs"), Target::edit);
        else
            click(page->header()->actionButton());
        auto *dialog = topScreenAs<CreateFolder>();
        if (rename) {
            // The rename dialog is loading the folder's colour. Waiting for it keeps that load's
            // requests out of the counts taken next.
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->selectedColor().has_value(); }, workTimeoutMs));
        }
        const size_t storageCalls = storage.requestCount();
        const size_t databaseCalls = database.requestCount();
        // setText is used instead of typing because the NUL and newline cases cannot be entered
        // through key clicks.
        dialog->nameField()->setText(c.name);
        click(dialog->actionButton());
        // The name is judged at the press; a save would be loading now.
        EXPECT_EQ(storage.requestCount(), storageCalls);
        EXPECT_EQ(database.requestCount(), databaseCalls);
        EXPECT_EQ(topScreen(), dialog);
        EXPECT_FALSE(dialog->isLoading());
        ASSERT_TRUE(dialog->nameError().has_value());
        EXPECT_THAT(dialog->nameError()->toStdString(), ::testing::HasSubstr(c.message));
        // The label under the field shows the very same text that nameError reports.
        EXPECT_EQ(dialog->nameMessage()->text(), *dialog->nameError());
        click(dialog->cancelButton());
        waitForListing(page);
    }
    // After both passes, the listing is exactly as it started.
    EXPECT_EQ(rowNames(page), (QStringList{QStringLiteral("Labs"), QStringLiteral("Scans")}));
}

// "sibling" reuses the existing name "Scans"; in the rename pass it is the name of a folder other
// than Labs. The NUL case is built with an explicit length of 3 so the embedded zero stays in the
// string.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNames,
    ::testing::Values(HostileName{"empty", QString(), "Please enter folder name"},
                      HostileName{"blanks", QStringLiteral("   "), "Please enter folder name"},
                      HostileName{"dot", QStringLiteral("."), "is not a valid name"},
                      HostileName{"dotDot", QStringLiteral(".."), "is not a valid name"},
                      HostileName{"parent", QStringLiteral("../x"), "cannot contain"},
                      HostileName{"nested", QStringLiteral("a/b"), "cannot contain"},
                      HostileName{"backslash", QStringLiteral("a\\b"), "cannot contain"},
                      HostileName{"absolute", QStringLiteral("/abs"), "cannot contain"},
                      HostileName{"nul", QString::fromUtf16(u"x\u0000y", 3), "control characters"},
                      HostileName{"newline", QStringLiteral("x\ny"), "control characters"},
                      HostileName{"sibling", QStringLiteral("Scans"), "A folder with this name already exists"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(FoldersPage, ADownloadThatFailsSaysWhichFolderAndKeepsTheSelection)
{
    useBackend(StorageBackend::device);
    makeFolder(QStringLiteral("Scans"));
    makeFolder(QStringLiteral("Labs"));
    DesktopPatientsDetailsFolder *page = showPage();
    // Labs is ticked before Scans. Scans is then removed on disk after the selection, so the page
    // still holds both paths.
    clickRow(page, rowOf(page, "Labs"), Target::checkbox);
    clickRow(page, rowOf(page, "Scans"), Target::checkbox);
    // Scans goes behind the page's back.
    ASSERT_TRUE(QDir(localPath(folderPath(QStringLiteral("Scans")))).removeRecursively());
    QTemporaryDir target;
    // The folder picker will answer with the temporary directory, so no real dialog appears.
    fileDialogs.answer({target.path()});

    clickBar(page, page->selectionBar()->downloadButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snackBarText().isEmpty(); }, workTimeoutMs));
    EXPECT_EQ(SnackBar::current(&window.window)->kind(), SnackBar::Kind::failure);
    EXPECT_EQ(snackBarText(), QStringLiteral("Download failed: Exception: The folder Scans no longer exists"));
    // A failed download keeps both selected paths and hides the progress card.
    EXPECT_EQ(page->selectedPaths().size(), 2);
    EXPECT_FALSE(page->isDownloading());
    EXPECT_FALSE(page->progressCard()->isVisible());
    // Labs came first and arrived; nothing stands for Scans.
    EXPECT_TRUE(QFileInfo(target.filePath(QStringLiteral("Labs/.keep"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("Scans"))));
}

TEST_F(FoldersPage, ACancelledFolderQuestionDownloadsNothingAndASecondPressWaits)
{
    useBackend(StorageBackend::cloud);
    makeFolder(QStringLiteral("Scans"));
    DesktopPatientsDetailsFolder *page = showPage();
    clickRow(page, 0, Target::checkbox);
    QTemporaryDir target;
    // Holding the cloud listing stalls the download at its start, so the card shows 0% for as long
    // as the test needs.
    FakeFault hold;
    hold.method = "GET";
    hold.pathPattern = ".*/o";
    hold.hold = true;
    storage.addFault(hold);
    fileDialogs.answer({target.path()});

    clickBar(page, page->selectionBar()->downloadButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, workTimeoutMs));
    EXPECT_TRUE(page->progressCard()->isVisible());
    EXPECT_EQ(page->progressCard()->text(), QStringLiteral("Downloading... 0%"));
    // A second press while the download runs opens no second folder picker; only one picker call
    // is recorded.
    clickBar(page, page->selectionBar()->downloadButton());
    EXPECT_EQ(fileDialogs.calls().size(), 1) << "the running download is not asked again";
    // The fault is cleared before the release so that the download's later requests are not held
    // too.
    storage.clearFaults();
    storage.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackBarText() == QStringLiteral("Downloaded 1 items successfully"); }, workTimeoutMs));

    // Cancelling the folder question downloads nothing and says nothing.
    clickRow(page, 0, Target::checkbox);
    fileDialogs.cancel();
    const size_t calls = storage.requestCount();
    clickBar(page, page->selectionBar()->downloadButton());
    // Waits for the second picker call and the end of the run. The unchanged request count then
    // shows that nothing was fetched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileDialogs.calls().size() == 2 && !page->isDownloadRunning(); }, workTimeoutMs));
    EXPECT_EQ(storage.requestCount(), calls);
    EXPECT_FALSE(page->isDownloading());
    EXPECT_EQ(page->selectedPaths().size(), 1);
}

TEST_P(FoldersOnBackend, DownloadsThreeSelectedFoldersFileByFile)
{
    const StorageBackend backend = GetParam();
    for (const char *name : {"Scans", "Labs", "Letters", "Other"})
        makeFolder(QString::fromLatin1(name));
    // Other is filled but never selected, so its file must not reach the target.
    put(backend, folderPath(QStringLiteral("Scans/chest.png")), QByteArray("\x89PNG not really", 15));
    put(backend, folderPath(QStringLiteral("Scans/2024/knee.jpg")), QByteArray(300 * 1024, 'k'));
    put(backend, folderPath(QStringLiteral("Labs/blood.pdf")), QByteArray("%PDF-1.4 blood"));
    put(backend, folderPath(QStringLiteral("Other/not-selected.txt")), QByteArray("no"));
    DesktopPatientsDetailsFolder *page = showPage();
    ASSERT_EQ(rowNames(page).size(), 4);
    QTemporaryDir target;
    fileDialogs.answer({target.path()});

    // Letters (empty but for its marker), Labs and Scans.
    for (const char *name : {"Letters", "Labs", "Scans"})
        clickRow(page, rowOf(page, name), Target::checkbox);
    clickBar(page, page->selectionBar()->downloadButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snackBarText().isEmpty(); }, workTimeoutMs));
    EXPECT_EQ(snackBarText(), QStringLiteral("Downloaded 3 items successfully"));
    EXPECT_EQ(SnackBar::current(&window.window)->kind(), SnackBar::Kind::success);
    EXPECT_TRUE(page->selectedPaths().isEmpty());
    EXPECT_FALSE(page->selectionBar()->isVisible());
    EXPECT_FALSE(page->progressCard()->isVisible());
    EXPECT_EQ(fileDialogs.calls().size(), 1);

    // Builds the expected target tree from the source, with keys relative to the target. For
    // example, ".../Scans/2024/knee.jpg" becomes "Scans/2024/knee.jpg", because mid keeps the '/'
    // that follows the folder path. The device backend reads the local files and the cloud backend
    // reads the fake store's tree.
    QMap<QString, QByteArray> expected;
    for (const char *name : {"Scans", "Labs", "Letters"}) {
        const QString folder = folderPath(QString::fromLatin1(name));
        if (backend == StorageBackend::device) {
            const QMap<QString, QByteArray> source = filesUnder(localPath(folder));
            for (auto it = source.cbegin(); it != source.cend(); ++it)
                expected.insert(QString::fromLatin1(name) + QLatin1Char('/') + it.key(), it.value());
        } else {
            for (const auto &[path, object] : storage.tree()) {
                const QString stored = QString::fromStdString(path);
                if (stored.startsWith(folder + QLatin1Char('/')))
                    expected.insert(QString::fromLatin1(name) + stored.mid(folder.size()),
                                    QByteArray::fromStdString(object.bytes));
            }
        }
    }
    // Makes sure the expected tree includes a nested file and the marker of the otherwise empty
    // Letters folder, so the key comparison below also covers both.
    EXPECT_TRUE(expected.contains(QStringLiteral("Scans/2024/knee.jpg")));
    EXPECT_TRUE(expected.contains(QStringLiteral("Letters/.keep")));
    const QMap<QString, QByteArray> copied = filesUnder(target.path());
    // Equal key sets mean no file from Other and no extra files; the loop then compares bytes file
    // by file.
    EXPECT_EQ(copied.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(copied.value(it.key()), it.value()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, FoldersOnBackend, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

// The answer given when the chosen folder already holds one of the
// downloaded folders' names.
enum class ClashAnswer { cancel, keepBoth, merge };

// Produces test names such as "cloud_merge". The last return is reached only for a value outside
// the three cases.
std::string clashCaseName(StorageBackend backend, ClashAnswer answer)
{
    const std::string where = backend == StorageBackend::cloud ? "cloud_" : "device_";
    switch (answer) {
    case ClashAnswer::cancel:
        return where + "cancel";
    case ClashAnswer::keepBoth:
        return where + "keepBoth";
    case ClashAnswer::merge:
        return where + "merge";
    }
    return where;
}

// The backend is chosen in SetUp, before each test body makes its folders.
class FolderClash : public FoldersTest, public ::testing::WithParamInterface<std::tuple<StorageBackend, ClashAnswer>> {
protected:
    void SetUp() override { useBackend(std::get<0>(GetParam())); }
};

TEST_P(FolderClash, AsksBeforeWritingIntoAFolderOfTheSameName)
{
    const auto [backend, answer] = GetParam();
    makeFolder(QStringLiteral("Scans"));
    // "Scans (1)" is downloaded too, so a kept-both copy of Scans cannot take that number.
    makeFolder(QStringLiteral("Scans (1)"));
    put(backend, folderPath(QStringLiteral("Scans/chest.png")), QByteArrayLiteral("new chest"));
    put(backend, folderPath(QStringLiteral("Scans (1)/other.pdf")), QByteArrayLiteral("other"));
    DesktopPatientsDetailsFolder *page = showPage();
    // The chosen folder holds a Scans of its own: one file the copy has too,
    // one it lacks.
    QTemporaryDir target;
    // The target already holds a Scans folder. Its chest.png differs from the download, and its
    // mine.txt has no counterpart in the download.
    writeFile(target.filePath(QStringLiteral("Scans/chest.png")), QByteArrayLiteral("old chest"));
    writeFile(target.filePath(QStringLiteral("Scans/mine.txt")), QByteArrayLiteral("mine"));
    const QMap<QString, QByteArray> before = filesUnder(target.path());
    fileDialogs.answer({target.path()});

    clickRow(page, rowOf(page, "Scans"), Target::checkbox);
    clickRow(page, rowOf(page, "Scans (1)"), Target::checkbox);
    clickBar(page, page->selectionBar()->downloadButton());
    auto *question = topScreenAs<FolderClashDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->question(), QStringLiteral("A folder named \"Scans\" already exists here."));
    EXPECT_EQ(filesUnder(target.path()), before) << "nothing is written before the answer";

    const QString chest = QStringLiteral("Scans/chest.png");
    // Answers the clash question and returns the target's contents afterwards. If the merge
    // produces no second question, the lambda returns early, and the checks below then fail on the
    // contents instead of on a null dialog.
    const QMap<QString, QByteArray> copied = [&] {
        switch (answer) {
        case ClashAnswer::cancel:
            click(question->cancelButton());
            break;
        case ClashAnswer::keepBoth:
            click(question->keepBothButton());
            break;
        case ClashAnswer::merge: {
            click(question->mergeButton());
            // chest.png differs from the copy: asked once more, by number.
            auto *replace = topScreenAs<DifferingFilesDialog>();
            if (!replace)
                return filesUnder(target.path());
            EXPECT_EQ(replace->question(), QStringLiteral("1 file in \"Scans\" differs from the download."));
            EXPECT_EQ(replace->replaceButton()->text(), QStringLiteral("Replace 1 file"));
            EXPECT_EQ(filesUnder(target.path()), before) << "nothing is written before the second answer";
            click(replace->replaceButton());
            break;
        }
        }
        // Cancelling gives no snack bar to wait for, so the wait is for the page to return and the
        // run to end. The other answers finish with a count of 2 items.
        if (answer == ClashAnswer::cancel) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return topScreen() == page && !page->isDownloadRunning(); }, workTimeoutMs));
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !snackBarText().isEmpty(); }, workTimeoutMs));
            EXPECT_EQ(snackBarText(), QStringLiteral("Downloaded 2 items successfully"));
        }
        return filesUnder(target.path());
    }();

    // On cancel the target is untouched and the selection stays. On merge, chest.png takes the
    // downloaded bytes, mine.txt survives, and no numbered copy is made.
    switch (answer) {
    case ClashAnswer::cancel:
        EXPECT_EQ(copied, before);
        EXPECT_TRUE(snackBarText().isEmpty());
        EXPECT_EQ(page->selectedPaths().size(), 2);
        EXPECT_FALSE(page->isDownloading());
        break;
    case ClashAnswer::keepBoth:
        // The copy takes the first number no folder there or in the download
        // has: "Scans (1)" arrives from the record.
        EXPECT_EQ(copied.value(chest), QByteArrayLiteral("old chest"));
        EXPECT_EQ(copied.value(QStringLiteral("Scans/mine.txt")), QByteArrayLiteral("mine"));
        EXPECT_EQ(copied.value(QStringLiteral("Scans (2)/chest.png")), QByteArrayLiteral("new chest"));
        EXPECT_FALSE(copied.contains(QStringLiteral("Scans (2)/mine.txt")));
        EXPECT_EQ(copied.value(QStringLiteral("Scans (1)/other.pdf")), QByteArrayLiteral("other"));
        EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("Scans (3)"))));
        break;
    case ClashAnswer::merge:
        EXPECT_EQ(copied.value(chest), QByteArrayLiteral("new chest"));
        EXPECT_EQ(copied.value(QStringLiteral("Scans/mine.txt")), QByteArrayLiteral("mine"));
        EXPECT_EQ(copied.value(QStringLiteral("Scans (1)/other.pdf")), QByteArrayLiteral("other"));
        EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("Scans (2)"))));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FolderClash,
    ::testing::Combine(::testing::Values(StorageBackend::cloud, StorageBackend::device),
                       ::testing::Values(ClashAnswer::cancel, ClashAnswer::keepBoth, ClashAnswer::merge)),
    [](const auto &info) { return clashCaseName(std::get<0>(info.param), std::get<1>(info.param)); });

// When a local file was last written and which file it is on the disk.
struct FileStamp {
    // Modification time and inode together: a rewrite in place changes the time, and replacing the
    // file with a new one changes the inode.
    qint64 modifiedMs = 0;
    ino_t inode = 0;
    bool operator==(const FileStamp &) const = default;
};

// The inode comes from stat and the time from QFileInfo. If stat fails, a non-fatal failure is
// recorded and the zeroed struct gives inode 0.
FileStamp stampOf(const QString &path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return {QFileInfo(path).lastModified().toMSecsSinceEpoch(), status.st_ino};
}

// What the doctor answers when files of the local folder merged into differ
// from the download.
enum class DifferingAnswer { replace, keep, cancel };

// As in FolderClash, the backend is set up from the first tuple element before each test body.
class DifferingLocalFiles
    : public FoldersTest,
      public ::testing::WithParamInterface<std::tuple<StorageBackend, DifferingAnswer>> {
protected:
    void SetUp() override { useBackend(std::get<0>(GetParam())); }
};

TEST_P(DifferingLocalFiles, AreCountedAskedAboutOnceAndWrittenOnlyAsAnswered)
{
    const auto [backend, answer] = GetParam();
    makeFolder(QStringLiteral("X-rays"));
    put(backend, folderPath(QStringLiteral("X-rays/scan.pdf")), QByteArrayLiteral("cloud scan"));
    put(backend, folderPath(QStringLiteral("X-rays/2024/notes.txt")), QByteArrayLiteral("cloud notes"));
    put(backend, folderPath(QStringLiteral("X-rays/report.pdf")), QByteArrayLiteral("same report"));
    DesktopPatientsDetailsFolder *page = showPage();
    // Downloaded once; since then the doctor changed two files (one to
    // bytes of the same length) and added one, and the record gained one.
    QTemporaryDir target;
    // The first download goes into an empty target with notAsked(), so no question is raised and
    // the local copy matches the record.
    ASSERT_TRUE(runTask(drive->downloadFolder(folderPath(QStringLiteral("X-rays")), target.path(),
                                              QStringLiteral("X-rays"), notAsked())));
    const QString local = target.filePath(QStringLiteral("X-rays"));
    writeFile(local + QStringLiteral("/scan.pdf"), QByteArrayLiteral("my own scan, annotated"));
    // "mine  notes" is as long as "cloud notes", yet it must still be counted as differing, so the
    // comparison cannot rest on size alone.
    writeFile(local + QStringLiteral("/2024/notes.txt"), QByteArrayLiteral("mine  notes"));
    writeFile(local + QStringLiteral("/mine.txt"), QByteArrayLiteral("mine"));
    put(backend, folderPath(QStringLiteral("X-rays/2024/knee.jpg")), QByteArrayLiteral("new knee"));
    const QString report = local + QStringLiteral("/report.pdf");
    {
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4)), QFileDevice::FileModificationTime));
    }
    const FileStamp reportStamp = stampOf(report);
    const QMap<QString, QByteArray> before = filesUnder(target.path());
    fileDialogs.answer({target.path()});

    clickRow(page, 0, Target::checkbox);
    clickBar(page, page->selectionBar()->downloadButton());
    auto *clash = topScreenAs<FolderClashDialog>();
    ASSERT_NE(clash, nullptr);
    click(clash->mergeButton());
    auto *question = topScreenAs<DifferingFilesDialog>();
    ASSERT_NE(question, nullptr);
    // Only scan.pdf and 2024/notes.txt are counted. report.pdf is identical, mine.txt exists only
    // locally, and knee.jpg exists only in the record.
    EXPECT_EQ(question->question(), QStringLiteral("2 files in \"X-rays\" differ from the download."));
    // Files are listed by their path relative to the folder, in the order this check expects.
    EXPECT_EQ(question->fileLines(), QStringList({QStringLiteral("2024/notes.txt"), QStringLiteral("scan.pdf")}));
    EXPECT_EQ(question->replaceButton()->text(), QStringLiteral("Replace 2 files"));
    EXPECT_EQ(question->keepButton()->text(), QStringLiteral("Keep mine"));
    EXPECT_EQ(question->cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(filesUnder(target.path()), before) << "nothing is written before the answer";

    switch (answer) {
    case DifferingAnswer::replace:
        click(question->replaceButton());
        break;
    case DifferingAnswer::keep:
        click(question->keepButton());
        break;
    case DifferingAnswer::cancel:
        click(question->cancelButton());
        break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == page && !page->isDownloadRunning(); }, workTimeoutMs));
    const QMap<QString, QByteArray> after = filesUnder(target.path());

    // These checks hold for every answer: the identical file is left untouched, the local-only
    // file stays, and no cached copies remain.
    EXPECT_EQ(stampOf(report), reportStamp) << "a file with the copy's bytes is never rewritten";
    EXPECT_EQ(after.value(QStringLiteral("X-rays/report.pdf")), QByteArrayLiteral("same report"));
    EXPECT_EQ(after.value(QStringLiteral("X-rays/mine.txt")), QByteArrayLiteral("mine"));
    EXPECT_FALSE(page->isDownloading());
    EXPECT_EQ(cacheEntries(), QStringList()) << "the downloaded copies do not stay behind";
    // Cancelling writes nothing at all and keeps the one selected path.
    if (answer == DifferingAnswer::cancel) {
        EXPECT_EQ(after, before);
        EXPECT_EQ(page->selectedPaths().size(), 1);
        return;
    }
    EXPECT_EQ(snackBarText(), QStringLiteral("Downloaded 1 items successfully"));
    EXPECT_TRUE(page->selectedPaths().isEmpty());
    EXPECT_EQ(after.value(QStringLiteral("X-rays/2024/knee.jpg")), QByteArrayLiteral("new knee"));
    const bool replaced = answer == DifferingAnswer::replace;
    EXPECT_EQ(after.value(QStringLiteral("X-rays/scan.pdf")),
              replaced ? QByteArrayLiteral("cloud scan") : QByteArrayLiteral("my own scan, annotated"));
    EXPECT_EQ(after.value(QStringLiteral("X-rays/2024/notes.txt")),
              replaced ? QByteArrayLiteral("cloud notes") : QByteArrayLiteral("mine  notes"));
    // knee.jpg is the only file added; replace and keep both change the content of existing files,
    // not their number.
    EXPECT_EQ(after.size(), before.size() + 1);
}

// Produces test names such as "device_keepMine". The last return is reached only for a value
// outside the three cases.
std::string differingCaseName(StorageBackend backend, DifferingAnswer answer)
{
    const std::string where = backend == StorageBackend::cloud ? "cloud_" : "device_";
    switch (answer) {
    case DifferingAnswer::replace:
        return where + "replace";
    case DifferingAnswer::keep:
        return where + "keepMine";
    case DifferingAnswer::cancel:
        return where + "cancel";
    }
    return where;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DifferingLocalFiles,
    ::testing::Combine(::testing::Values(StorageBackend::cloud, StorageBackend::device),
                       ::testing::Values(DifferingAnswer::replace, DifferingAnswer::keep, DifferingAnswer::cancel)),
    [](const auto &info) { return differingCaseName(std::get<0>(info.param), std::get<1>(info.param)); });

// On a disk that ignores letter case, "scans" names the folder "Scans" the
// same download has just written. A link "scans" to where "Scans" will be
// makes this disk answer the same.
TEST_P(FoldersOnBackend, AFolderWhoseNameTheDiskGivesToAnEarlierOneOfTheDownloadIsAskedAbout)
{
    const StorageBackend backend = GetParam();
    makeFolder(QStringLiteral("Scans"));
    makeFolder(QStringLiteral("scans"));
    put(backend, folderPath(QStringLiteral("Scans/a.txt")), QByteArrayLiteral("A"));
    put(backend, folderPath(QStringLiteral("scans/b.txt")), QByteArrayLiteral("B"));
    DesktopPatientsDetailsFolder *page = showPage();
    QTemporaryDir target;
    // Creates the link "scans" pointing at "Scans" before "Scans" exists. Once the download writes
    // Scans, the name "scans" resolves to it.
    ASSERT_TRUE(QFile::link(target.filePath(QStringLiteral("Scans")), target.filePath(QStringLiteral("scans"))));
    fileDialogs.answer({target.path()});

    clickRow(page, rowOf(page, "Scans"), Target::checkbox);
    clickRow(page, rowOf(page, "scans"), Target::checkbox);
    clickBar(page, page->selectionBar()->downloadButton());
    auto *question = topScreenAs<FolderClashDialog>();
    ASSERT_NE(question, nullptr);
    // The question names "scans" while Scans/a.txt is already in place. Scans was written first,
    // and only the later folder clashes.
    EXPECT_EQ(question->question(), QStringLiteral("A folder named \"scans\" already exists here."));
    EXPECT_TRUE(QFileInfo(target.filePath(QStringLiteral("Scans/a.txt"))).isFile());
    click(question->keepBothButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snackBarText().isEmpty(); }, workTimeoutMs));
    EXPECT_EQ(snackBarText(), QStringLiteral("Downloaded 2 items successfully"));

    const QMap<QString, QByteArray> copied = filesUnder(target.path());
    EXPECT_EQ(copied.value(QStringLiteral("Scans/a.txt")), QByteArrayLiteral("A"));
    // Keep both sends b.txt to "scans (1)" and not through the link, so nothing lands inside
    // Scans.
    EXPECT_FALSE(copied.contains(QStringLiteral("Scans/b.txt"))) << "the two folders stay apart";
    EXPECT_EQ(copied.value(QStringLiteral("scans (1)/b.txt")), QByteArrayLiteral("B"));
}

} // namespace
