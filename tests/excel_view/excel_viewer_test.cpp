/*
 * Drives the desktop spreadsheet editor as a user would, on both the cloud and device backends. It
 * clicks cells open, types and pastes, and presses Save, Back, Retry and the dialog buttons. It
 * then checks the stored bytes, the shown area, button states and messages. breakSave and
 * repairSave make the next store fail and undo that in pairs, and ReadFailure pairs each cause of
 * a failed read with the text the page must show.
 */
#include "excel_view/excel_fixture.h"

#include "controller/sheet_document.h"
#include "framework/page_route.h"
#include "model/sheet/sheet_model.h"
#include "widgets/catalogue/catalogue_failure_view.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_action_button.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/excel/excel_top_bar.h"
#include "widgets/excel/sheet_grid.h"
#include "widgets/excel/top_bar_button.h"
#include "widgets/loading_widget.h"
#include "widgets/single_line_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>

namespace {

using Json = nlohmann::ordered_json;
using LoadState = SheetDocument::LoadState;

// Once saved, these columns give the header line "Name|text,Dose|text".
const Json nameAndDose = Json::array({{{"id", 0}, {"text", "Name"}}, {{"id", 1}, {"text", "Dose"}}});

// Opens the cell's field the way the doctor does: a click makes the cell
// current and its field opens. Nothing when it does not open.
SingleLineEdit *openField(DesktopExcelViewer *editor, int row, int column)
{
    SheetGrid *grid = editor->grid();
    const QModelIndex cell = grid->gridIndex(row, column);
    // Scrolling first keeps the cell's rectangle inside the viewport, so the click lands on it.
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    SingleLineEdit *field = nullptr;
    const bool open =
        QTest::qWaitFor([&] { return (field = grid->viewport()->findChild<SingleLineEdit *>()) && field->isVisible(); }, 2000);
    return open ? field : nullptr;
}

// Types into the cell: its field opens and takes the keys.
void typeInto(DesktopExcelViewer *editor, int row, int column, const QString &text)
{
    SingleLineEdit *field = openField(editor, row, column);
    // A fatal check here ends only this helper, and the caller goes on.
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, text);
}

// Makes the next store of the folder's sheet fail, and undoes that.
void breakSave(ExcelFixture &services, StorageBackend backend, const QString &folder)
{
    if (backend == StorageBackend::cloud) {
        // The upload request, a POST to the objects path, is answered with 503.
        services.storage.addFault({.method = "POST", .pathPattern = ".*/o", .nth = 1, .status = 503});
        return;
    }
    // A folder where the file goes: it cannot be written. A file already
    // there waits beside it.
    const QString file = services.localPath(folder + QStringLiteral("/data.csv"));
    if (QFile::exists(file)) {
        ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".aside")));
    }
    ASSERT_TRUE(QDir().mkpath(file));
}

void repairSave(ExcelFixture &services, StorageBackend backend, const QString &folder)
{
    // Nothing is undone here for the cloud.
    if (backend == StorageBackend::cloud)
        return;
    const QString file = services.localPath(folder + QStringLiteral("/data.csv"));
    // Undoes breakSave in reverse order: first remove the directory, then bring the set-aside file
    // back.
    ASSERT_TRUE(QDir().rmdir(file));
    if (QFile::exists(file + QStringLiteral(".aside"))) {
        ASSERT_TRUE(QFile::rename(file + QStringLiteral(".aside"), file));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ExcelBackendTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

TEST_P(ExcelBackendTest, ARecordWithoutFileOrColumnsOpensOneColumnOfTenRows)
{
    // No file and no column list give NoFile rather than Failed, so editing can start at once.
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"));
    EXPECT_EQ(editor->document().loadState(), LoadState::NoFile);
    EXPECT_EQ(editor->topBar()->sizeShown(), QStringLiteral("1 columns \u2022 10 rows"));
    EXPECT_EQ(editor->model().column(0).name, QStringLiteral("Column 1"));
    EXPECT_EQ(editor->shownArea(), editor->grid());
    EXPECT_TRUE(editor->topBar()->saveButton()->isEnabled());
    EXPECT_TRUE(editor->topBar()->duplicateButton()->isEnabled());
    // Fixed cells: 180 by 60, row numbers and delete buttons 60 wide.
    EXPECT_EQ(editor->grid()->columnWidth(0), 180);
    EXPECT_EQ(editor->grid()->columnWidth(1), 60);
    EXPECT_EQ(editor->grid()->rowHeight(0), 60);
    EXPECT_EQ(editor->grid()->verticalHeader()->width(), 60);
    EXPECT_EQ(editor->grid()->horizontalHeader()->height(), 60);
}

// Typed texts are saved as the file's exact bytes and read back unchanged.
TEST_P(ExcelBackendTest, TypedCellsAreSavedAndReopenUnchanged)
{
    const QString folder = folderOf(QStringLiteral("Doses"));
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"), nameAndDose);
    EXPECT_EQ(editor->topBar()->sizeShown(), QStringLiteral("2 columns \u2022 10 rows"));
    typeInto(editor, 0, 0, QStringLiteral("Anna, B"));
    typeInto(editor, 0, 1, QStringLiteral("5 \"mg\""));
    editor->topBar()->addRowButton()->click();
    typeInto(editor, 10, 1, QStringLiteral("last"));
    EXPECT_EQ(editor->topBar()->sizeShown(), QStringLiteral("2 columns \u2022 11 rows"));

    editor->topBar()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTexts().contains(QStringLiteral("Data saved successfully")); }, 10000));
    // A cell holding a comma or a quote is wrapped in quotes, and each inner quote is doubled, so
    // 5 "mg" is stored as "5 ""mg""". Each empty row of two cells is a lone comma, and the added
    // row at index 10 is ",last".
    QByteArray expected = "Name|text,Dose|text\n\"Anna, B\",\"5 \"\"mg\"\"\"\n";
    for (int row = 1; row < 10; ++row)
        expected += ",\n";
    expected += ",last\n";
    EXPECT_EQ(storedSheet(backend(), folder), expected);
    EXPECT_EQ(editor->shownArea(), editor->grid());
    EXPECT_FALSE(editor->model().isDirty());

    editor->topBar()->backButton()->click();
    ASSERT_TRUE(waitClosed());
    // Reopened without a column list, the editor takes its columns from the stored header.
    DesktopExcelViewer *again = openEditor(QStringLiteral("Doses"));
    EXPECT_EQ(again->document().loadState(), LoadState::Loaded);
    EXPECT_EQ(again->topBar()->sizeShown(), QStringLiteral("2 columns \u2022 11 rows"));
    EXPECT_EQ(again->model().text(0, 0), QStringLiteral("Anna, B"));
    EXPECT_EQ(again->model().text(0, 1), QStringLiteral("5 \"mg\""));
    EXPECT_EQ(again->model().text(10, 1), QStringLiteral("last"));
}

// A pasted text reaches the cell without its line breaks while the field is
// still open, so a save right away stores one line per row.
TEST_F(ExcelTest, APastedLineBreakNeverReachesTheSheet)
{
    useBackend(StorageBackend::device);
    const QString folder = folderOf(QStringLiteral("Doses"));
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"), nameAndDose);
    SingleLineEdit *field = openField(editor, 0, 0);
    ASSERT_NE(field, nullptr);
    // Both the carriage return and the line feeds are dropped, so "two\r\nlines\n" becomes
    // "twolines".
    QApplication::clipboard()->setText(QStringLiteral("two\r\nlines\n"));
    field->paste();
    EXPECT_EQ(editor->model().text(0, 0), QStringLiteral("twolines"));

    editor->topBar()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTexts().contains(QStringLiteral("Data saved successfully")); }, 10000));
    const std::optional<QByteArray> stored = storedSheet(StorageBackend::device, folder);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->startsWith("Name|text,Dose|text\ntwolines,\n,\n")) << stored->constData();
    EXPECT_FALSE(stored->contains('\r'));
}

// A file that is there but cannot be read is never replaced: nothing saves,
// the back arrow only closes, and Retry reads again.
TEST_P(ExcelBackendTest, AnUnreadableFileIsLeftAsItIs)
{
    const QString folder = folderOf(QStringLiteral("Doses"));
    // The read cannot accept these stored bytes, so it must fail.
    const QByteArray unreadable("Name|text\n\xff\xfe broken\n");
    putSheet(backend(), folder, unreadable);
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"), nameAndDose);
    EXPECT_EQ(editor->document().loadState(), LoadState::Failed);
    EXPECT_EQ(editor->shownArea(), editor->failureView());
    // A failed read turns off save, add row and add column, so nothing can overwrite the stored
    // file.
    EXPECT_FALSE(editor->topBar()->saveButton()->isEnabled());
    EXPECT_FALSE(editor->topBar()->addRowButton()->isEnabled());
    EXPECT_FALSE(editor->topBar()->addColumnButton()->isEnabled());

    // A save that writes says so as it begins, for as long as the editor is.
    QSignalSpy saving(&editor->document(), &SheetDocument::savingChanged);
    // The QPointer becomes null once the editor is deleted, so the checks below run only after
    // anything the closing editor could still start has had its chance.
    const QPointer<DesktopExcelViewer> alive(editor);
    editor->topBar()->saveButton()->click();
    // Retry reads again and, with the bytes unchanged, fails again.
    editor->failureView()->retryButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->document().loadState() == LoadState::Failed; }, 10000));
    editor->topBar()->backButton()->click();
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 10000));
    // No save began at any point, the stored bytes are the ones put there, and no toast was shown.
    EXPECT_EQ(saving.count(), 0);
    EXPECT_EQ(storedSheet(backend(), folder), unreadable);
    EXPECT_TRUE(toastTexts().isEmpty());
}

struct ReadFailureCase {
    const char *name;
    StorageBackend backend;
    QByteArray stored;
    // True to drop every object download, so the store cannot be reached.
    bool storeOutOfReach;
    // Text that the failure view's reason must contain.
    QString told;
};

class ReadFailure : public ExcelFixture, public ::testing::TestWithParam<ReadFailureCase> {
protected:
    void SetUp() override { useBackend(GetParam().backend); }
};

// The page says what kept the file from being read: a damaged file that it
// is damaged, a store out of reach that the connection failed.
TEST_P(ReadFailure, SaysWhatHappened)
{
    const ReadFailureCase &c = GetParam();
    putSheet(c.backend, folderOf(QStringLiteral("Doses")), c.stored);
    if (c.storeOutOfReach)
        storage.addFault({.method = "GET", .pathPattern = ".*/o/.*", .drop = true});
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"));
    ASSERT_EQ(editor->document().loadState(), LoadState::Failed);
    const QString reason = editor->failureView()->reason();
    EXPECT_TRUE(reason.contains(c.told)) << reason.toStdString();
    EXPECT_TRUE(reason.endsWith(QStringLiteral("The stored file was left as it is."))) << reason.toStdString();
    // A reason mentions the connection exactly when its cause is not damage.
    const bool damaged = c.told.contains(QStringLiteral("damaged"));
    EXPECT_EQ(reason.contains(QStringLiteral("connection")), !damaged) << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ReadFailure,
    ::testing::Values(ReadFailureCase{"DamagedOnTheDevice", StorageBackend::device, "Name|text\n\xff\xfe\n", false,
                                      QStringLiteral("is damaged: it is not UTF-8 text")},
                      ReadFailureCase{"DamagedInTheCloud", StorageBackend::cloud, "Name|text\n\xff\xfe\n", false,
                                      QStringLiteral("is damaged: it is not UTF-8 text")},
                      ReadFailureCase{"CloudOutOfReach", StorageBackend::cloud, "Name|text\nAnna\n", true,
                                      QStringLiteral("could not be reached. Check the connection")}),
    [](const ::testing::TestParamInfo<ReadFailureCase> &info) { return std::string(info.param.name); });

TEST_P(ExcelBackendTest, RetryReadsTheFileOnceItCanBeRead)
{
    const QString folder = folderOf(QStringLiteral("Doses"));
    putSheet(backend(), folder, QByteArray("Name|text\n\xff\n"));
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"));
    ASSERT_EQ(editor->document().loadState(), LoadState::Failed);
    // Replacing the file with a readable one lets Retry load it, and a single stored row still
    // shows as ten rows.
    putSheet(backend(), folder, QByteArray("Name|text,Photo|image\nAnna,\n"));
    editor->failureView()->retryButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->document().loadState() == LoadState::Loaded; }, 10000));
    EXPECT_EQ(editor->shownArea(), editor->grid());
    EXPECT_EQ(editor->topBar()->sizeShown(), QStringLiteral("2 columns \u2022 10 rows"));
    EXPECT_TRUE(editor->topBar()->saveButton()->isEnabled());
}

// A failed save on leaving keeps the page until the doctor chooses: Retry
// saves again, "Leave without saving" closes without storing anything.
TEST_P(ExcelBackendTest, AFailedSaveOnLeavingOffersRetryOrLeave)
{
    const QString folder = folderOf(QStringLiteral("Doses"));
    // The first pass retries after the repair and stores "kept". The second pass leaves, so
    // "dropped" never reaches the file and the stored sheet still starts with "kept".
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Retry" : "Leave without saving");
        DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"), nameAndDose);
        typeInto(editor, 0, 0, retry ? QStringLiteral("kept") : QStringLiteral("dropped"));
        breakSave(*this, backend(), folder);
        editor->topBar()->backButton()->click();
        auto *question = waitForTop<ConfirmDialog>(10000);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->confirmButton()->text(), QStringLiteral("Retry"));
        EXPECT_EQ(question->cancelButton()->text(), QStringLiteral("Leave without saving"));
        EXPECT_TRUE(toastTexts().filter(QStringLiteral("Error saving data: ")).size() >= 1);
        // The store is repaired before the choice, so Retry can succeed.
        repairSave(*this, backend(), folder);
        (retry ? question->confirmButton() : question->cancelButton())->click();
        ASSERT_TRUE(waitClosed());
    }
    const std::optional<QByteArray> stored = storedSheet(backend(), folder);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->startsWith("Name|text,Dose|text\nkept,\n")) << stored->constData();
}

TEST_P(ExcelBackendTest, BackSavesAndCloses)
{
    const QString folder = folderOf(QStringLiteral("Doses"));
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"));
    typeInto(editor, 2, 0, QStringLiteral("x"));
    editor->topBar()->backButton()->click();
    ASSERT_TRUE(waitClosed());
    // One column named "Column 1" with ten rows and "x" at index 2. Each empty cell is written as
    // two quotes, so no row is a blank line.
    EXPECT_EQ(storedSheet(backend(), folder), QByteArray("Column 1|text\n\"\"\n\"\"\nx\n\"\"\n\"\"\n\"\"\n\"\"\n\"\"\n\"\"\n\"\"\n"));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("Data saved successfully")));
}

// A second press of Save while a save runs stores nothing more.
TEST_F(ExcelTest, SaveIsOffWhileASaveRuns)
{
    useBackend(StorageBackend::cloud);
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"));
    // The hold leaves the upload unanswered, which keeps the first save running.
    storage.addFault({.method = "POST", .pathPattern = ".*/o", .hold = true});
    editor->topBar()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, 10000));
    EXPECT_TRUE(editor->isLoading());
    EXPECT_EQ(editor->shownArea(), static_cast<QWidget *>(editor->progress()));
    EXPECT_FALSE(editor->topBar()->saveButton()->isEnabled());
    (void)editor->_saveData();
    storage.releaseHeld();
    // A second save would run before the editor stops loading; the uploads
    // are counted once both would have ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isLoading(); }, 10000));
    EXPECT_EQ(editor->shownArea(), editor->grid());
    int uploads = 0;
    // Counts every upload the server saw; a count of one means the second save stored nothing.
    for (const RecordedRequest &request : storage.requests())
        uploads += request.method == "POST";
    EXPECT_EQ(uploads, 1);
}

// Closing the window with unsaved edits asks first; the window stays open
// until the doctor agrees.
TEST_F(ExcelTest, ClosingTheWindowWithUnsavedEditsAsksFirst)
{
    useBackend(StorageBackend::device);
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"));
    // A window with nothing unsaved accepts a close event sent straight to it. The window is then
    // shown and exposed before the real close below.
    QCloseEvent clean;
    QCoreApplication::sendEvent(&window.window, &clean);
    EXPECT_TRUE(clean.isAccepted());
    window.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.window));

    typeInto(editor, 0, 0, QStringLiteral("unsaved"));
    // close() returns false when the close is refused, and the window stays visible while the
    // dialog asks.
    EXPECT_FALSE(window.window.close());
    EXPECT_TRUE(window.window.isVisible());
    auto *question = waitForTop<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->confirmButton()->text(), QStringLiteral("Close without saving"));
    question->confirmButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.window.isVisible(); }, 5000));
}

} // namespace
