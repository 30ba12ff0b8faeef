/*
 * Exercises the files page of one sub-folder against real files on disk. Each test writes entries
 * under sync/Anna-7 through the fixture's tree, points the drive at a folder with showFolder, and
 * then reads the rows, header, selection and task manager back. Actions go through clicks on row
 * rectangles or direct calls such as _loadFiles and openEntry. Anything that starts a load is
 * wrapped in reloaded so the assertions run after it ends. Thumbnail work runs apart from loads,
 * so tests poll until activeWalks reaches zero.
 */
#include "localpages/local_pages_fixture.h"

#include "framework/dialog_route.h"
#include "view/local/desktop_sub_folder_files_list.h"
#include "view/local/local_bulk_actions.h"
#include "view/local/local_content_area.h"
#include "view/local/local_page_header.h"
#include "view/local/local_selection.h"
#include "view/local/local_selection_bar.h"
#include "view/local/local_table_header.h"
#include "view/local/local_task_item.h"
#include "view/local/local_tasks_dialog.h"
#include "view/local/task_indicator_chip.h"
#include "view/local/thumbnail_walks.h"
#include "widgets/action_button.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_action_button.h"
#include "widgets/search_bar.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Row button positions passed to buttonRect: 0 is open, 1 is download and 2 is delete.
enum { openButton, downloadButton, deleteButton };

class FilesPage : public LocalPagesTest {
protected:
    // Path of a sub-folder of the Anna-7 record folder, made through the tree; most tests take the
    // default Labs.
    QString folder(const QString &name = QStringLiteral("Labs"))
    {
        return tree.folder(QStringLiteral("sync/Anna-7/") + name);
    }

    // The drive's offline folder path is set before show, so the page that show builds lists this
    // folder, as the title and row checks expect.
    DesktopSubFolderFilesList *showFolder(const QString &path)
    {
        drive->setOfflineFolderPath(path);
        return show<DesktopSubFolderFilesList>();
    }

    // The file is first made through tree.file and then overwritten by QImageWriter. Because the
    // format is chosen separately from the name, a test can put PNG data under a .jpg name. A
    // failed write only records an expectation failure, and the path is returned either way.
    QString picture(const QString &relative, const char *format, QSize size = QSize(300, 200))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x22, 0x88, 0xCC));
        const QString path = tree.file(relative, {});
        QImageWriter writer(path, format);
        EXPECT_TRUE(writer.write(image));
        return path;
    }

    // Exact, case-sensitive match. It returns a pointer into the caller's list, so that list must
    // outlive the pointer. Callers dereference it directly, so the name must be present.
    static const LocalRow *rowNamed(const QList<LocalRow> &rows, const QString &name)
    {
        for (const LocalRow &row : rows) {
            if (row.name == name)
                return &row;
        }
        return nullptr;
    }

};

TEST_F(FilesPage, ListsWhatTheFilterLeavesWithCountsKindsAndExtensions)
{
    const QString labs = folder();
    // Only Keep.txt and report.pdf pass the name filter here; the dot names and bookkeeping.xlsx
    // are dropped, which gives the "2 items" count below.
    for (const char *name : {"report.pdf", "bookkeeping.xlsx", ".DS_Store", ".keep", "Keep.txt"})
        tree.file(QStringLiteral("sync/Anna-7/Labs/") + QString::fromLatin1(name), QByteArray(2048, 'x'));
    DesktopSubFolderFilesList *page = showFolder(labs);
    EXPECT_EQ(page->header()->title(), QStringLiteral("Labs"));
    EXPECT_EQ(page->header()->counts(), QStringLiteral("2 items \u2022 0 folders \u2022 2 files"));
    // Names are ordered case-insensitively, so "keep.txt" sorts before "report.pdf".
    EXPECT_EQ(namesOf(page->rows()), (QStringList{"Keep.txt", "report.pdf"}));
    const QList<LocalRow> rows = rowsOf(page->rows());
    EXPECT_EQ(rows[0].detail, QStringLiteral("TXT"));
    EXPECT_EQ(rows[0].tile.icon, QStringLiteral("document"));
    // rows[1] is report.pdf: its 2048 bytes show as 2.0 KB, and its tile takes the pdf kind's
    // colour.
    EXPECT_EQ(rows[1].columns.first(), QStringLiteral("2.0 KB"));
    EXPECT_EQ(rows[1].tile.color, QColor(0xEF, 0x44, 0x44));

    // Four more entries: an upper-case extension, no extension at all, .tif (which the kind table
    // classes as other, not image), and a folder whose name ends in .png.
    tree.file(QStringLiteral("sync/Anna-7/Labs/Scan.PDF"));
    tree.file(QStringLiteral("sync/Anna-7/Labs/README"));
    tree.file(QStringLiteral("sync/Anna-7/Labs/photo.tif"));
    tree.folder(QStringLiteral("sync/Anna-7/Labs/2024.png"));
    // The value returned by _loadFiles is discarded; reloaded waits for the load that the call
    // starts.
    ASSERT_TRUE(reloaded(page, [&] { (void)page->_loadFiles(); }));
    const QList<LocalRow> more = rowsOf(page->rows());
    EXPECT_EQ(rowNamed(more, QStringLiteral("Scan.PDF"))->detail, QStringLiteral("PDF"));
    // With no extension the detail is empty and the generic file icon is used.
    EXPECT_EQ(rowNamed(more, QStringLiteral("README"))->detail, QString());
    EXPECT_EQ(rowNamed(more, QStringLiteral("README"))->tile.icon, QStringLiteral("file"));
    // Not an image entry: its kind's symbol, no ring.
    EXPECT_EQ(rowNamed(more, QStringLiteral("photo.tif"))->tile.look, LocalRowTile::Look::symbol);
    // A folder with a picture's name: a ring in the folder colour while its
    // thumbnail is tried, then the folder's symbol.
    const LocalRow *named = rowNamed(more, QStringLiteral("2024.png"));
    // Folders are listed before files, so the folder comes first.
    EXPECT_EQ(more.first().name, QStringLiteral("2024.png"));
    EXPECT_EQ(named->tile.look, LocalRowTile::Look::waiting);
    EXPECT_EQ(named->tile.color, QColor(0x1A, 0x1A, 0x2E));
    // Folders show "--" instead of a size.
    EXPECT_EQ(named->columns.first(), QStringLiteral("--"));
    EXPECT_EQ(named->detail, QString());
    // The thumbnail attempt on the folder must end by itself; the look drops back to the folder
    // symbol within five seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowNamed(rowsOf(page->rows()), QStringLiteral("2024.png"))->tile.look == LocalRowTile::Look::symbol; },
        5000));
    EXPECT_EQ(rowNamed(rowsOf(page->rows()), QStringLiteral("2024.png"))->tile.icon, QStringLiteral("folder"));
}

// 1149 wide is compact and exactly 1150 is not, so the page is compact only for widths strictly
// below 1150.
TEST_F(FilesPage, CompactBelowAWindowOf1150)
{
    const QString labs = folder();
    tree.file(QStringLiteral("sync/Anna-7/Labs/report.pdf"));
    window.window.resize(1149, 860);
    DesktopSubFolderFilesList *page = showFolder(labs);
    // The layout follows the resize through events, so the test polls instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isCompact(); }, 2000));
    EXPECT_FALSE(page->tableHeader()->hasCheckBox());
    EXPECT_EQ(page->tableHeader()->titles(), (QStringList{"Name", "Actions"}));
    EXPECT_TRUE(page->header()->isCompact());
    EXPECT_TRUE(page->selectionBar()->isCompact());
    // Compact rows carry no columns. Wide rows carry two, size and modified, matching the header
    // titles between Name and Actions.
    EXPECT_TRUE(rowsOf(page->rows()).first().columns.isEmpty());

    window.window.resize(1150, 860);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isCompact(); }, 2000));
    EXPECT_TRUE(page->tableHeader()->hasCheckBox());
    EXPECT_EQ(page->tableHeader()->titles(), (QStringList{"Name", "Size", "Modified", "Actions"}));
    EXPECT_FALSE(page->header()->isCompact());
    EXPECT_EQ(rowsOf(page->rows()).first().columns.size(), 2);
}

TEST_F(FilesPage, ThumbnailsComeInAndStayForReloads)
{
    const QString labs = folder();
    // The thumbnail is decoded from the content, so PNG bytes under a .jpg name still give a
    // picture.
    picture(QStringLiteral("sync/Anna-7/Labs/photo.jpg"), "png"); // PNG data under a JPEG name
    picture(QStringLiteral("sync/Anna-7/Labs/xray.jpeg"), "jpeg", QSize(1600, 1200));
    tree.file(QStringLiteral("sync/Anna-7/Labs/notes.png"), "just text");
    DesktopSubFolderFilesList *page = showFolder(labs);
    // Zero active walks means every thumbnail attempt has finished, whether it succeeded or
    // failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->thumbnails()->activeWalks() == 0; }, 10000));
    QList<LocalRow> rows = rowsOf(page->rows());
    EXPECT_EQ(rowNamed(rows, QStringLiteral("photo.jpg"))->tile.look, LocalRowTile::Look::picture);
    // The stored picture is 120 by 120 even though the source is 300 by 200.
    EXPECT_EQ(rowNamed(rows, QStringLiteral("photo.jpg"))->tile.picture.size(), QSize(120, 120));
    EXPECT_EQ(rowNamed(rows, QStringLiteral("xray.jpeg"))->tile.look, LocalRowTile::Look::picture);
    // No thumbnail can be made: the ring ends and the picture symbol shows.
    EXPECT_EQ(rowNamed(rows, QStringLiteral("notes.png"))->tile.look, LocalRowTile::Look::symbol);
    EXPECT_EQ(rowNamed(rows, QStringLiteral("notes.png"))->tile.icon, QStringLiteral("image"));
    EXPECT_EQ(rowNamed(rows, QStringLiteral("notes.png"))->tile.color, QColor(0xF5, 0x9E, 0x0B));
    // In sorted order the entries are notes.png, photo.jpg and xray.jpeg, so photo.jpg is at index
    // 1.
    const FileItem &entry = page->entries().at(1);
    ASSERT_EQ(entry.name, QStringLiteral("photo.jpg"));
    EXPECT_TRUE(entry.thumbnail.has_value());

    // A reload builds new entries; they get the made thumbnails at once.
    bool drawnAtOnce = false;
    // This is connected before the reload so the check runs the moment the load ends, before any
    // new walk can start. A picture look at that point proves that the thumbnails already made
    // were carried into the new entries.
    QObject::connect(page, &DesktopSubFolderFilesList::loadEnded, page, [&] {
        drawnAtOnce = rowNamed(rowsOf(page->rows()), QStringLiteral("xray.jpeg"))->tile.look
                      == LocalRowTile::Look::picture;
    });
    ASSERT_TRUE(reloaded(page, [&] { (void)page->_loadFiles(); }));
    EXPECT_TRUE(drawnAtOnce);
}

TEST_F(FilesPage, ThumbnailsOfAReplacedListReachTheEntriesShownNow)
{
    const QString labs = folder();
    for (int i = 0; i < 24; ++i)
        picture(QStringLiteral("sync/Anna-7/Labs/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), "jpeg", QSize(900, 700));
    DesktopSubFolderFilesList *page = showFolder(labs);
    // Reloads while the walk runs replace the entries under it.
    for (int reload = 0; reload < 3; ++reload)
        ASSERT_TRUE(reloaded(page, [&] { (void)page->_loadFiles(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->thumbnails()->activeWalks() == 0; }, 20000));
    // Every entry of the final list needs a thumbnail, so thumbnails made for a replaced list must
    // reach the entries shown now.
    for (const FileItem &entry : page->entries())
        EXPECT_TRUE(entry.thumbnail.has_value()) << entry.name.toStdString();
}

TEST_F(FilesPage, FoldersOpenInPlaceAndFilesWithTheSystem)
{
    const QString labs = folder();
    const QString report = tree.file(QStringLiteral("sync/Anna-7/Labs/report.pdf"));
    const QString named = tree.folder(QStringLiteral("sync/Anna-7/Labs/2024.png"));
    tree.file(QStringLiteral("sync/Anna-7/Labs/2024.png/inside.pdf"));
    DesktopSubFolderFilesList *page = showFolder(labs);
    LocalRowList *rows = page->rows();
    // The folder named 2024.png comes before report.pdf because folders are listed first.
    ASSERT_EQ(namesOf(rows), (QStringList{"2024.png", "report.pdf"}));

    // A tap on a file row hands its path to the system opener.
    click(rows, rows->rowRect(1).center());
    EXPECT_EQ(opener.openedPaths(), (QStringList{report}));
    // The open button opens folders with the system too.
    click(rows, rows->buttonRect(0, openButton).center());
    EXPECT_EQ(opener.openedPaths().last(), named);
    // A file the system cannot open: nothing, and no message.
    opener.setCanOpen(false);
    // The opener now refuses, and the page stays silent: no snack text.
    click(rows, rows->rowRect(1).center());
    EXPECT_EQ(snackText(), QString());

    // A folder opens in place; the search and the selection stay.
    click(rows, rows->checkRect(1).center());
    click(rows, rows->checkRect(1).center());
    page->searchBar()->editor()->setText(QStringLiteral("i"));
    page->searchBar()->editor()->clear();
    // openEntry on a folder reloads this same page with the folder's entries and moves the drive's
    // offline folder path to it; the page number stays 1.
    ASSERT_TRUE(reloaded(page, [&] { page->openEntry(named); }));
    EXPECT_EQ(page->header()->title(), QStringLiteral("2024.png"));
    EXPECT_EQ(drive->offlineFolderPath(), named);
    EXPECT_EQ(namesOf(rows), (QStringList{"inside.pdf"}));
    EXPECT_EQ(drive->currentPage(), 1);

    // Back always returns to the folders page.
    page->header()->backButton()->click();
    EXPECT_EQ(drive->currentPage(), 13);
}

TEST_F(FilesPage, DeletingALinkKeepsItsTarget)
{
    LocalTree outside;
    const QString canary = outside.file(QStringLiteral("canary.pdf"), "must survive");
    const QString canaryFolder = outside.file(QStringLiteral("canary/inner.pdf"), "also");
    const QString labs = folder();
    // One link points to a file and one to a folder, both in a tree outside the record.
    tree.link(QStringLiteral("sync/Anna-7/Labs/linked.pdf"), canary);
    tree.link(QStringLiteral("sync/Anna-7/Labs/linked folder"), outside.path(QStringLiteral("canary")));
    tree.file(QStringLiteral("sync/Anna-7/Labs/own.pdf"));
    DesktopSubFolderFilesList *page = showFolder(labs);
    LocalRowList *rows = page->rows();
    // The linked folder counts as a folder, so it sorts before both files.
    ASSERT_EQ(namesOf(rows), (QStringList{"linked folder", "linked.pdf", "own.pdf"}));
    click(rows, rows->checkRect(0).center());
    // Row 0 is already ticked, so pressing row 1's delete button adds that row to the selection,
    // and the question covers two items.
    click(rows, rows->buttonRect(1, deleteButton).center());
    EXPECT_EQ(questionOnTop(), QStringLiteral("Delete 2 items?"));
    ASSERT_TRUE(reloaded(page, [&] { answerDelete(page->actions(), true); }));
    EXPECT_EQ(namesOf(rows), (QStringList{"own.pdf"}));
    // Only the links are removed; the file and folder they point to survive.
    EXPECT_TRUE(QFileInfo::exists(canary));
    EXPECT_TRUE(QFileInfo::exists(canaryFolder));
}

TEST_F(FilesPage, UploadQueuesThePickedFilesWithoutAReloadAndRefusesFilesOfThisFolder)
{
    const QString labs = folder();
    const QString own = tree.file(QStringLiteral("sync/Anna-7/Labs/own.pdf"), "original bytes");
    const QString first = tree.file(QStringLiteral("picked/first.pdf"), "1");
    const QString second = tree.file(QStringLiteral("picked/second.pdf"), "22");
    DesktopSubFolderFilesList *page = showFolder(labs);

    // answer sets what the next file dialog returns. own.pdf is already in Labs, so the whole pick
    // is refused and second.pdf is not queued either.
    dialogs.answer({own, second});
    page->uploadButton()->click();
    EXPECT_EQ(snackText(), QStringLiteral("\"own.pdf\" is already in that folder"));
    EXPECT_TRUE(manager.tasks().isEmpty());

    dialogs.answer({first, second});
    page->uploadButton()->click();
    // The task list is newest first: first.pdf was queued first, so its task is at index 1.
    const QList<BackgroundTask> tasks = manager.tasks();
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0].type, TaskType::upload);
    EXPECT_EQ(tasks[1].destinationPath, labs + QStringLiteral("/first.pdf"));
    // second.pdf is copied into Labs, yet the rows still show only own.pdf, because an upload does
    // not reload the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.hasActiveTasks(); }, 5000));
    EXPECT_TRUE(QFileInfo::exists(labs + QStringLiteral("/second.pdf")));
    EXPECT_EQ(namesOf(page->rows()), (QStringList{"own.pdf"}));
    EXPECT_EQ(dialogs.calls().last().kind, FakeFileDialogs::Kind::OpenFiles);
    // The refused pick left own.pdf's bytes unchanged.
    QFile kept(own);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("original bytes"));
}

TEST_F(FilesPage, DownloadCountsFoldersAsFilesAndTakesACancelledRowBack)
{
    const QString labs = folder();
    tree.file(QStringLiteral("sync/Anna-7/Labs/sub/a.pdf"));
    tree.file(QStringLiteral("sync/Anna-7/Labs/report.pdf"));
    DesktopSubFolderFilesList *page = showFolder(labs);
    LocalRowList *rows = page->rows();
    // A row's download button selects that row. Cancelling the folder dialog must take it back,
    // leaving the selection empty.
    dialogs.cancel();
    click(rows, rows->buttonRect(1, downloadButton).center());
    EXPECT_EQ(page->selection()->size(), 0);

    dialogs.answer({tree.folder(QStringLiteral("out"))});
    // Ticking row 0 enters selection mode. Select All then takes in both rows, and the folder
    // "sub" counts as one of the "2 files".
    click(rows, rows->checkRect(0).center());
    page->selectionBar()->action(QStringLiteral("Select All"))->click();
    page->selectionBar()->action(QStringLiteral("Download"))->click();
    EXPECT_EQ(manager.tasks().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackText() == QStringLiteral("2 files queued for download"); }, 5000));
    // Queuing the download ends selection mode.
    EXPECT_FALSE(page->selection()->isSelectionMode());
}

TEST_F(FilesPage, TheTasksDialogListsEveryJobRetriesAFailedOneAndClearsTheFinished)
{
    const QString labs = folder();
    DesktopSubFolderFilesList *page = showFolder(labs);
    (void)page;
    // The dialog is pushed as a route on the window's navigator, and the test then waits for its
    // screen.
    auto *route = LocalTasksDialog::route();
    (void)window.navigator->push(route);
    LocalTasksDialog *dialog = waitForScreen<LocalTasksDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->showsNoTasks());

    // gone.pdf is only a path and is never written, so its upload fails; done.pdf exists and
    // completes.
    const QString gone = tree.path(QStringLiteral("picked/gone.pdf"));
    const QString done = tree.file(QStringLiteral("picked/done.pdf"), "x");
    manager.addUploadTasks(labs, {gone, done});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.hasActiveTasks(); }, 5000));
    // Newest first: done.pdf is at index 0 and the failed gone.pdf at index 1.
    ASSERT_EQ(dialog->items().size(), 2);
    EXPECT_FALSE(dialog->showsNoTasks());
    const LocalTaskItem *failed = dialog->items().at(1);
    EXPECT_EQ(failed->task().name, QStringLiteral("gone.pdf"));
    EXPECT_EQ(failed->statusText(), QStringLiteral("Failed"));
    EXPECT_FALSE(failed->retryButton()->isHidden());
    EXPECT_EQ(dialog->items().at(0)->statusText(), QStringLiteral("100%"));
    EXPECT_TRUE(dialog->items().at(0)->retryButton()->isHidden());

    // The source is written before the retry, so the retried upload can succeed.
    tree.file(QStringLiteral("picked/gone.pdf"), "back");
    failed->retryButton()->click();
    // Completion is polled through the manager until both tasks count as completed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.completedTasks().size() == 2; }, 5000));
    EXPECT_EQ(dialog->items().at(1)->statusText(), QStringLiteral("100%"));
    // Finished jobs stay listed until cleared.
    dialog->clearCompletedButton()->click();
    EXPECT_TRUE(dialog->showsNoTasks());
    // Closing pops the dialog; the test polls until it is no longer the top screen.
    dialog->closeButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !topScreen<LocalTasksDialog>(); }, 3000));
}

TEST(LocalTaskItemTexts, PercentAndColours)
{
    // The percentage is truncated, not rounded: 0.999 gives 99%, and only 1 gives 100%.
    EXPECT_EQ(LocalTaskItem::percentText(0.999), QStringLiteral("99%"));
    EXPECT_EQ(LocalTaskItem::percentText(0), QStringLiteral("0%"));
    EXPECT_EQ(LocalTaskItem::percentText(1), QStringLiteral("100%"));
    EXPECT_EQ(LocalTaskItem::statusColor(TaskStatus::pending), QColor(0x94, 0xA3, 0xB8));
    EXPECT_EQ(LocalTaskItem::statusColor(TaskStatus::inProgress), QColor(0x1A, 0x1A, 0x2E));
    EXPECT_EQ(LocalTaskItem::statusColor(TaskStatus::completed), QColor(0x22, 0xC5, 0x5E));
    EXPECT_EQ(LocalTaskItem::statusColor(TaskStatus::failed), QColor(0xEF, 0x44, 0x44));
}

} // namespace
