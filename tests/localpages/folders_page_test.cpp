/*
 * Exercises the folders page of a record folder against real folders on disk. showRecord builds a
 * record with sub-folders A, b and c plus a loose file, points the drive at it and shows the page.
 * The tests then drive search, selection, row taps, wheel pulls, row and bar buttons, and the task
 * chip, and read rows, header, selection, snack text and manager tasks back. Loads run on the
 * global thread pool, so changes to the tree are followed by reloaded or by polling. One test
 * blocks every pool thread to force two loads to overlap.
 */
#include "localpages/local_pages_fixture.h"

#include "view/local/local_bulk_actions.h"
#include "view/local/local_content_area.h"
#include "view/local/local_page_header.h"
#include "view/local/local_selection.h"
#include "view/local/local_selection_bar.h"
#include "view/local/local_table_header.h"
#include "view/local/patients_sub_folder_list_desktop.h"
#include "view/local/task_indicator_chip.h"
#include "view/tasks/tasks_panel_dialog.h"
#include "widgets/action_button.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_action_button.h"
#include "widgets/search_bar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QSemaphore>
#include <QThreadPool>
#include <QWheelEvent>

namespace {

// Row button positions passed to buttonRect: 0 is download and 1 is delete.
enum { folderDownloadButton, folderDeleteButton };

class FoldersPage : public LocalPagesTest {
protected:
    // A record folder with three sub-folders and a file, shown on page 13.
    PatientsSubFolderListDesktop *showRecord()
    {
        // A holds two direct entries (.keep and .meta.json), b holds one, and c holds none. The
        // loose file is not a folder and is left out of the list.
        record = tree.folder(QStringLiteral("sync/Anna-7"));
        tree.file(QStringLiteral("sync/Anna-7/b/.keep"));
        tree.file(QStringLiteral("sync/Anna-7/A/.keep"));
        tree.file(QStringLiteral("sync/Anna-7/A/.meta.json"));
        tree.folder(QStringLiteral("sync/Anna-7/c"));
        tree.file(QStringLiteral("sync/Anna-7/loose.pdf"));
        // Set before show, so the page built by show lists this record.
        drive->setOfflinePatientPath(record);
        return show<PatientsSubFolderListDesktop>();
    }

    // record is empty until showRecord has run, so sub is only meaningful after it.
    QString sub(const QString &name) const { return record + QLatin1Char('/') + name; }

    // Setting the editor text directly is enough to filter the rows.
    void search(PatientsSubFolderListDesktop *page, const QString &text) { page->searchBar()->editor()->setText(text); }

    static void clickHeaderBox(PatientsSubFolderListDesktop *page)
    {
        QTest::mouseClick(page->tableHeader(), Qt::LeftButton, Qt::NoModifier,
                          page->tableHeader()->checkRect().center());
    }

    QString record;
};

// Unlike hidden files on the files page, a hidden folder is listed, which makes four folders.
TEST_F(FoldersPage, ListsTheSubFoldersWithTheirCountsAndAges)
{
    tree.folder(QStringLiteral("sync/Anna-7/.hidden"));
    PatientsSubFolderListDesktop *page = showRecord();
    // c's time is moved back 5 minutes and 10 seconds after the first load, so a reload is needed.
    // The age is shown in whole minutes: "5m ago".
    tree.touch(QStringLiteral("sync/Anna-7/c"), QDateTime::currentDateTime().addSecs(-5 * 60 - 10));
    ASSERT_TRUE(reloaded(page, [&] { (void)page->_loadFolders(); }));

    EXPECT_EQ(page->header()->title(), QStringLiteral("Folders"));
    EXPECT_EQ(page->header()->counts(), QStringLiteral("4 folders"));
    EXPECT_EQ(page->content()->state(), LocalContentArea::State::rows);
    // "." (0x2E) sorts before any letter, and "A" and "b" are compared without case.
    EXPECT_EQ(namesOf(page->rows()), (QStringList{".hidden", "A", "b", "c"}));
    const QList<LocalRow> rows = rowsOf(page->rows());
    // A counts both of its hidden files, giving 2. The word stays "items" even for 1.
    EXPECT_EQ(rows[1].columns.first(), QStringLiteral("2 items"));
    EXPECT_EQ(rows[2].columns.first(), QStringLiteral("1 items"));
    EXPECT_EQ(rows[3].columns, (QStringList{"0 items", "5m ago"}));
    EXPECT_EQ(page->tableHeader()->titles(), (QStringList{"Name", "Items", "Modified", "Actions"}));
}

TEST_F(FoldersPage, EmptyStatesTellWhetherTheSearchFoundNothing)
{
    drive->setOfflinePatientPath(tree.folder(QStringLiteral("sync/Empty-1")));
    PatientsSubFolderListDesktop *empty = show<PatientsSubFolderListDesktop>();
    EXPECT_EQ(empty->content()->state(), LocalContentArea::State::empty);
    EXPECT_EQ(empty->content()->emptyTitle(), QStringLiteral("No folders found"));
    EXPECT_EQ(empty->content()->emptyHint(), QStringLiteral("Create a folder to get started"));

    PatientsSubFolderListDesktop *page = showRecord();
    // "zz" matches nothing, so the hint changes. The count still covers all three folders, not
    // only the rows shown.
    search(page, QStringLiteral("zz"));
    EXPECT_EQ(page->content()->emptyHint(), QStringLiteral("Try a different search term"));
    EXPECT_EQ(page->header()->counts(), QStringLiteral("3 folders"));

    // A record folder that is not there: the empty state, no message.
    drive->setOfflinePatientPath(tree.path(QStringLiteral("sync/Gone-2")));
    PatientsSubFolderListDesktop *gone = show<PatientsSubFolderListDesktop>();
    EXPECT_EQ(gone->content()->state(), LocalContentArea::State::empty);
    EXPECT_EQ(snackText(), QString());
}

TEST_F(FoldersPage, SelectAllWhileSearchingSelectsOnlyTheShownFolders)
{
    PatientsSubFolderListDesktop *page = showRecord();
    // Only "A" contains an "a" ignoring case, so one row is left.
    search(page, QStringLiteral("a"));
    ASSERT_EQ(namesOf(page->rows()), (QStringList{"A"}));
    clickHeaderBox(page);
    // The header tick reflects that every shown row is selected.
    EXPECT_TRUE(page->tableHeader()->isTicked());
    EXPECT_TRUE(page->selectionBar()->isShownTarget());
    EXPECT_EQ(page->selectionBar()->countText(), QStringLiteral("1 selected"));
    search(page, QString());
    // With the search cleared, 1 of 3 folders is selected, so the header is no longer ticked, but
    // the selection keeps A.
    EXPECT_FALSE(page->tableHeader()->isTicked());
    EXPECT_EQ(page->selection()->selectedPaths(), (QStringList{sub("A")}));
    // Ticked as soon as the counts agree; a tap then clears.
    page->selectionBar()->action(QStringLiteral("Select All"))->click();
    // Select All makes 3 of 3, so the header ticks. A header tap then clears the whole selection
    // and hides the bar.
    EXPECT_TRUE(page->tableHeader()->isTicked());
    clickHeaderBox(page);
    EXPECT_EQ(page->selection()->size(), 0);
    EXPECT_FALSE(page->selectionBar()->isShownTarget());
}

TEST_F(FoldersPage, ATapOpensTheFolderOnTheFilesPageOrTogglesItInSelectionMode)
{
    PatientsSubFolderListDesktop *page = showRecord();
    LocalRowList *rows = page->rows();
    // A long press selects; in selection mode a tap toggles.
    QTest::mousePress(rows->viewport(), Qt::LeftButton, Qt::NoModifier, rows->rowRect(0).center());
    // The button is still held while the test polls, so the row is selected by the press lasting
    // long enough, not by a release.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->selection()->size() == 1; }, 2000));
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, Qt::NoModifier, rows->rowRect(0).center());
    EXPECT_TRUE(page->selection()->isSelectionMode());
    // In selection mode a tap on row 1 adds b instead of opening it.
    click(rows, rows->rowRect(1).center());
    EXPECT_EQ(page->selection()->selectedPaths(), (QStringList{sub("A"), sub("b")}));
    click(rows, rows->checkRect(0).center());
    click(rows, rows->checkRect(1).center());
    // Unticking both rows empties the selection, which ends selection mode; the page number stays
    // 1.
    EXPECT_FALSE(page->selection()->isSelectionMode());
    EXPECT_EQ(drive->currentPage(), 1);

    // Outside selection mode, a tap on c sets the drive's offline folder path to it and moves to
    // page 14.
    click(rows, rows->rowRect(2).center());
    EXPECT_EQ(drive->offlineFolderPath(), sub("c"));
    EXPECT_EQ(drive->currentPage(), 14);
}

TEST_F(FoldersPage, BackGoesHomeAndAPullAtTheTopReloads)
{
    PatientsSubFolderListDesktop *page = showRecord();
    tree.folder(QStringLiteral("sync/Anna-7/d"));
    LocalRowList *rows = page->rows();
    // Two wheel steps of +120 at the top of the list count as a pull, which reloads and finds
    // folder d made after the first load.
    ASSERT_TRUE(reloaded(page, [&] {
        for (int turn = 0; turn < 2; ++turn) {
            QWheelEvent wheel(rows->viewport()->rect().center(), rows->viewport()->mapToGlobal(QPoint(10, 10)),
                              QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(rows->viewport(), &wheel);
        }
    }));
    EXPECT_EQ(namesOf(rows), (QStringList{"A", "b", "c", "d"}));
    page->header()->backButton()->click();
    EXPECT_EQ(drive->currentPage(), 1);
}

TEST_F(FoldersPage, DeletingKeepsLinkTargetsAndACancelledRowButtonLeavesNoHiddenSelection)
{
    LocalTree outside;
    const QString canary = outside.file(QStringLiteral("canary/scan.pdf"), "must survive");
    PatientsSubFolderListDesktop *page = showRecord();
    // The link is made after the first load, so a reload is needed before it shows.
    tree.link(QStringLiteral("sync/Anna-7/linked"), outside.path(QStringLiteral("canary")));
    ASSERT_TRUE(reloaded(page, [&] { (void)page->_loadFolders(); }));
    ASSERT_EQ(namesOf(page->rows()), (QStringList{"A", "b", "c", "linked"}));
    LocalRowList *rows = page->rows();

    // The row's delete button, answered Cancel: the row is taken back.
    click(rows, rows->checkRect(0).center());
    // With A ticked, row 1's delete button adds b, and the question covers both folders.
    click(rows, rows->buttonRect(1, folderDeleteButton).center());
    ASSERT_EQ(questionOnTop(), QStringLiteral("Delete 2 folders?"));
    answerDelete(page->actions(), false);
    // Cancelling takes back the row that the button added, so only A, ticked by hand, remains.
    EXPECT_EQ(page->selection()->selectedPaths(), (QStringList{sub("A")}));

    // The bar's Delete with the link selected too.
    click(rows, rows->checkRect(3).center());
    page->selectionBar()->action(QStringLiteral("Delete"))->click();
    ASSERT_TRUE(reloaded(page, [&] { answerDelete(page->actions(), true); }));
    EXPECT_EQ(namesOf(rows), (QStringList{"b", "c"}));
    EXPECT_TRUE(QFileInfo::exists(canary));
    // A completed delete clears the selection, hides the bar and shows no message.
    EXPECT_EQ(page->selection()->size(), 0);
    EXPECT_FALSE(page->selectionBar()->isShownTarget());
    EXPECT_EQ(snackText(), QString());
}

TEST_F(FoldersPage, AFolderThatCannotBeDeletedIsReported)
{
    PatientsSubFolderListDesktop *page = showRecord();
    tree.file(QStringLiteral("sync/Anna-7/b/locked.pdf"));
    // lock can fail on some file systems; the test is then skipped, not failed.
    if (!tree.lock(QStringLiteral("sync/Anna-7/b/locked.pdf")))
        GTEST_SKIP() << "this file system cannot make a file undeletable";
    LocalRowList *rows = page->rows();
    // Rows 0 and 1 are A and b. b holds the locked file, so b stays and is counted in the message.
    click(rows, rows->checkRect(0).center());
    click(rows, rows->checkRect(1).center());
    page->selectionBar()->action(QStringLiteral("Delete"))->click();
    ASSERT_TRUE(reloaded(page, [&] { answerDelete(page->actions(), true); }));
    EXPECT_EQ(namesOf(rows), (QStringList{"b", "c"}));
    EXPECT_EQ(snackText(), QStringLiteral("1 could not be deleted"));
}

TEST_F(FoldersPage, DownloadQueuesTheSelectionInOrderAndRefusesTheFoldersOwnPlace)
{
    PatientsSubFolderListDesktop *page = showRecord();
    LocalRowList *rows = page->rows();
    const QString out = tree.folder(QStringLiteral("export"));

    // Into the record folder itself: every copy would land on its source.
    dialogs.answer({record});
    click(rows, rows->buttonRect(0, folderDownloadButton).center());
    EXPECT_EQ(snackText(), QStringLiteral("\"A\" is already in that folder"));
    EXPECT_TRUE(manager.tasks().isEmpty());
    EXPECT_EQ(page->selection()->size(), 0);

    // A cancelled folder dialog queues nothing and takes the row back.
    dialogs.cancel();
    click(rows, rows->buttonRect(0, folderDownloadButton).center());
    EXPECT_EQ(page->selection()->size(), 0);

    // c is ticked first; row 0's download button then adds A, so two tasks are queued.
    click(rows, rows->checkRect(2).center());
    dialogs.answer({out});
    click(rows, rows->buttonRect(0, folderDownloadButton).center());
    const QList<BackgroundTask> tasks = manager.tasks();
    ASSERT_EQ(tasks.size(), 2);
    // Newest first: the selection's last path heads the list.
    EXPECT_EQ(tasks[0].sourcePath, sub("A"));
    EXPECT_EQ(tasks[1].sourcePath, sub("c"));
    EXPECT_EQ(tasks[0].type, TaskType::download);
    // Each folder lands under the chosen folder by its own name.
    EXPECT_EQ(tasks[0].destinationPath, out + QStringLiteral("/A"));
    EXPECT_EQ(page->selection()->size(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.hasActiveTasks(); }, 5000));
    // The copy includes A's hidden .meta.json.
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/A/.meta.json")));
}

TEST_F(FoldersPage, TheChipCountsTheActiveCopiesAndOpensTheTasksPanel)
{
    PatientsSubFolderListDesktop *page = showRecord();
    TaskIndicatorChip *chip = page->header()->taskChip();
    EXPECT_FALSE(chip->isVisible());
    QStringList sources;
    for (const char *name : {"one.pdf", "two.pdf", "three.pdf"}) {
        // Each source is 200000 bytes, and gate.hold registers it with 65536, so all three copies
        // wait at the gate while the chip is checked.
        sources.append(tree.file(QStringLiteral("src/") + QString::fromLatin1(name), QByteArray(200000, 'x')));
        gate.hold(sources.last(), 65536);
    }
    manager.addUploadTasks(tree.folder(QStringLiteral("dest")), sources);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waiting().size() == 3; }, 5000));
    // The ring value is polled until it passes 0.3 before the chip's visibility and text are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip->ringValue() > 0.3; }, 5000));
    EXPECT_TRUE(chip->isVisible());
    EXPECT_EQ(chip->text(), QStringLiteral("3 active"));

    chip->click();
    // A click on the chip opens the tasks panel. Opening the gate lets every copy finish, after
    // which the chip hides.
    EXPECT_TRUE(waitForScreen<TasksPanelDialog>());
    gate.openAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chip->isVisible(); }, 5000));
}

TEST_F(FoldersPage, OnlyTheNewestOfOverlappingLoadsIsShown)
{
    PatientsSubFolderListDesktop *page = showRecord();
    int ended = 0;
    QObject::connect(page, &PatientsSubFolderListDesktop::loadEnded, page, [&] { ++ended; });
    // Every worker busy: both listings wait, so both end after they began.
    QThreadPool *pool = QThreadPool::globalInstance();
    QSemaphore release;
    // Each blocker holds a pool thread until release, so both listings below have to queue.
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        pool->start([&release] { release.acquire(); });
    (void)page->_loadFolders();
    // Folder d is made between the two calls, so only the second listing can see it.
    tree.folder(QStringLiteral("sync/Anna-7/d"));
    (void)page->_loadFolders();
    release.release(pool->maxThreadCount());
    // Only the newer load ends visibly and shows d.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 1; }, 5000));
    EXPECT_FALSE(page->isLoading());
    EXPECT_EQ(namesOf(page->rows()), (QStringList{"A", "b", "c", "d"}));
    // The older load ends unseen.
    pool->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
}

TEST_F(FoldersPage, ASecondPressWhileAnActionRunsDoesNothing)
{
    PatientsSubFolderListDesktop *page = showRecord();
    LocalRowList *rows = page->rows();
    // The delete button opens a confirm dialog and marks the actions busy until it is answered.
    click(rows, rows->buttonRect(0, folderDeleteButton).center());
    ASSERT_TRUE(waitForScreen<ConfirmDialog>());
    EXPECT_TRUE(page->actions()->isBusy());
    (void)page->actions()->deleteSelected(sub("b"));
    EXPECT_EQ(page->selection()->selectedPaths(), (QStringList{sub("A")}));
    answerDelete(page->actions(), false);
    EXPECT_FALSE(page->actions()->isBusy());
    // After the answer only the page remains on the navigator, so no second dialog was stacked.
    EXPECT_EQ(window.navigator->depth(), 1);
}

} // namespace
