#include "excel_view/excel_fixture.h"

#include "controller/sheet_document.h"
#include "controller/sheet_duplicate.h"
#include "model/record/record_avatar.h"
#include "model/record/record_dates.h"
#include "model/sheet/sheet_model.h"
#include "support/qstring_printer.h"
#include "support/wait_bounds.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/excel/duplicate_mode_tile.h"
#include "widgets/excel/duplicate_sheet_dialog.h"
#include "widgets/excel/excel_top_bar.h"
#include "widgets/excel/sheet_grid.h"
#include "widgets/excel/spreadsheet_duplication.h"
#include "widgets/excel/top_bar_button.h"
#include "widgets/loading_widget.h"
#include "widgets/single_line_edit.h"
#include "widgets/toast.h"

#include <QDate>
#include <QImage>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>

namespace {

using Json = nlohmann::ordered_json;
using LoadState = SheetDocument::LoadState;

const QByteArray sourceFile = "Name|text,Photo|image\nAnna,https://pictures.example/a.jpg\n,\nBen,\n";

class DuplicateTest : public ExcelBackendTest {
protected:
    // The source sheet, stored and listed as a record of the doctor.
    DesktopExcelViewer *openSource()
    {
        addRecord({{"name_of_patient", "Doses"}, {"useCase", "excel"},
                   {"folder_id", folderOf(QStringLiteral("Doses")).toStdString()}});
        putSheet(backend(), folderOf(QStringLiteral("Doses")), sourceFile);
        DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"));
        EXPECT_EQ(editor->document().loadState(), LoadState::Loaded);
        return editor;
    }

    DuplicateSpreadsheetDialog *pressDuplicate(DesktopExcelViewer *editor)
    {
        editor->topBar()->duplicateButton()->click();
        return waitForTop<DuplicateSpreadsheetDialog>();
    }

    // Answers the dialog and waits until the copy has ended.
    void createCopy(DesktopExcelViewer *editor, const QString &title, SpreadsheetDuplicateMode mode)
    {
        DuplicateSpreadsheetDialog *dialog = pressDuplicate(editor);
        ASSERT_NE(dialog, nullptr);
        dialog->titleField()->setText(title);
        if (mode == SpreadsheetDuplicateMode::structureAndData)
            dialog->structureAndDataTile()->click();
        dialog->createButton()->click();
        ASSERT_TRUE(waitForOutcome(editor));
    }

    // True once the copy has ended and told how.
    bool waitForOutcome(DesktopExcelViewer *editor)
    {
        return QTest::qWaitFor([&] { return !toasts().isEmpty() && !editor->isLoading(); }, 10000);
    }

    // "title: description" of every toast shown.
    QStringList toasts() const
    {
        QStringList texts;
        for (const Toast *toast : window.overlay->findChildren<Toast *>())
            texts.append(toast->content().title + QStringLiteral(": ") + toast->content().message.trimmed());
        return texts;
    }

    bool hasMarker(const QString &folder) const
    {
        const QString path = folder + QStringLiteral("/.keep");
        if (backend() == StorageBackend::cloud)
            return storage.object(path.toStdString()).has_value();
        return QFile::exists(localPath(path));
    }

    std::vector<Json> addBodies() const
    {
        std::vector<Json> found;
        for (const RecordedRequest &request : rest.requests()) {
            if (request.path.ends_with("add-patient/"))
                found.push_back(Json::parse(request.body));
        }
        return found;
    }

    // The record of the doctor named `name`; null when there is none.
    Json recordNamed(const std::string &name) const
    {
        for (const Json &record : rest.records(doctorId)) {
            if (record.value("name_of_patient", std::string()) == name)
                return record;
        }
        return nullptr;
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, DuplicateTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

// "Create Copy" at once: a new record under "<title> Copy" with the
// columns and kinds, and a "data.csv" of the header alone. The source is
// left as it was, unsaved edit and all.
TEST_P(DuplicateTest, StructureOnlyMakesARecordWithTheColumnsAndAnEmptySheet)
{
    DesktopExcelViewer *editor = openSource();
    editor->model().setData(editor->model().index(1, 0), QStringLiteral("unsaved"));
    DuplicateSpreadsheetDialog *dialog = pressDuplicate(editor);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleField()->text(), QStringLiteral("Doses Copy"));
    EXPECT_EQ(dialog->mode(), SpreadsheetDuplicateMode::structureOnly);
    EXPECT_TRUE(dialog->structureOnlyTile()->isChecked());
    EXPECT_FALSE(dialog->structureAndDataTile()->isChecked());
    dialog->createButton()->click();
    ASSERT_TRUE(waitForOutcome(editor));

    EXPECT_EQ(toasts(), QStringList{QStringLiteral("Spreadsheet Duplicated: The spreadsheet structure was duplicated.")});
    const std::vector<Json> sent = addBodies();
    ASSERT_EQ(sent.size(), 1u);
    const Json expected = {
        {"doctor_id", doctorId},
        {"name_of_patient", "Doses Copy"},
        {"date_of_registration", RecordDates::registrationText(QDate::currentDate()).toStdString()},
        {"avatar_url", RecordAvatar::defaultUrl(RecordAvatar::serviceAddress(), QStringLiteral("Doses Copy")).toStdString()},
        {"folder_id", folderOf(QStringLiteral("Doses Copy")).toStdString()},
        {"useCase", "excel"},
        {"category_data", Json::array({{{"id", 0}, {"text", "Name"}, {"type", "text"}},
                                       {{"id", 1}, {"text", "Photo"}, {"type", "image"}}})},
    };
    EXPECT_EQ(sent.at(0).size(), expected.size()) << sent.at(0).dump();
    for (const auto &[key, value] : expected.items())
        EXPECT_EQ(sent.at(0).value(key, Json()), value) << key;
    EXPECT_TRUE(sent.at(0).at("avatar_url").get<std::string>().ends_with("/api/?name=Doses%20Copy"));
    EXPECT_FALSE(recordNamed("Doses Copy").is_null());
    EXPECT_EQ(storedSheet(backend(), folderOf(QStringLiteral("Doses Copy"))), QByteArray("Name|text,Photo|image\n"));

    EXPECT_EQ(storedSheet(backend(), folderOf(QStringLiteral("Doses"))), sourceFile);
    EXPECT_EQ(editor->model().text(1, 0), QStringLiteral("unsaved"));
    EXPECT_TRUE(editor->model().isDirty());
    EXPECT_EQ(editor->shownArea(), editor->grid());
    EXPECT_TRUE(editor->topBar()->duplicateButton()->isEnabled());
    EXPECT_TRUE(editor->topBar()->saveButton()->isEnabled());
}

// The copy takes the rows as they stand in the editor, up to the last one
// that is not blank; picture cells keep the source's addresses.
TEST_P(DuplicateTest, StructureAndDataCopiesTheRowsAsShownWithoutTheBlankOnesAtTheEnd)
{
    DesktopExcelViewer *editor = openSource();
    editor->model().setData(editor->model().index(3, 1), QStringLiteral("  "));
    editor->model().setData(editor->model().index(0, 0), QStringLiteral("Anna, B"));
    createCopy(editor, QStringLiteral("  Doses 2025 "), SpreadsheetDuplicateMode::structureAndData);

    EXPECT_EQ(toasts(), QStringList{QStringLiteral(
                            "Spreadsheet Duplicated: The spreadsheet structure and data were duplicated.")});
    EXPECT_EQ(storedSheet(backend(), folderOf(QStringLiteral("Doses 2025"))),
              QByteArray("Name|text,Photo|image\n\"Anna, B\",https://pictures.example/a.jpg\n,\nBen,\n"));
    EXPECT_FALSE(recordNamed("Doses 2025").is_null());
    EXPECT_EQ(storedSheet(backend(), folderOf(QStringLiteral("Doses"))), sourceFile);
}

// The server refuses: no second record, the failure in a toast, and only
// the copy's empty folder left behind.
TEST_P(DuplicateTest, ARefusalLeavesNoSecondRecord)
{
    DesktopExcelViewer *editor = openSource();
    FakeFault refusal;
    refusal.pathPattern = ".*/add-patient/";
    refusal.nth = 1;
    refusal.status = 200;
    refusal.body = Json{{"meta", {{"code", 400}, {"success", false}, {"message", "Not allowed"}}}, {"data", nullptr}}.dump();
    rest.addFault(refusal);
    createCopy(editor, QStringLiteral("Doses Copy"), SpreadsheetDuplicateMode::structureAndData);

    EXPECT_EQ(toasts(), QStringList{QStringLiteral(
                            "Duplicate Failed: Error duplicating spreadsheet: Exception: Could not duplicate spreadsheet")});
    EXPECT_EQ(rest.records(doctorId).size(), 1u);
    EXPECT_TRUE(recordNamed("Doses Copy").is_null());
    EXPECT_TRUE(hasMarker(folderOf(QStringLiteral("Doses Copy"))));
    EXPECT_EQ(storedSheet(backend(), folderOf(QStringLiteral("Doses Copy"))), std::nullopt);
    EXPECT_EQ(storedSheet(backend(), folderOf(QStringLiteral("Doses"))), sourceFile);
    EXPECT_EQ(editor->shownArea(), editor->grid());
    EXPECT_TRUE(editor->topBar()->duplicateButton()->isEnabled());
}

// Another record already has the folder the title gives: nothing is
// written, so its "data.csv" stays its own.
TEST_P(DuplicateTest, ATitleAnotherRecordHasIsRefusedWithoutTouchingItsSheet)
{
    const QByteArray plan = "Step|text\nrest\n";
    addRecord({{"name_of_patient", "Plan"}, {"useCase", "excel"},
               {"folder_id", folderOf(QStringLiteral("Plan")).toStdString()}});
    putSheet(backend(), folderOf(QStringLiteral("Plan")), plan);
    DesktopExcelViewer *editor = openSource();
    createCopy(editor, QStringLiteral("Plan"), SpreadsheetDuplicateMode::structureAndData);

    EXPECT_EQ(toasts(), QStringList{QStringLiteral(
                            "Duplicate Failed: Error duplicating spreadsheet: Exception: A record with this name already exists")});
    EXPECT_TRUE(addBodies().empty());
    EXPECT_EQ(storedSheet(backend(), folderOf(QStringLiteral("Plan"))), plan);
    EXPECT_FALSE(hasMarker(folderOf(QStringLiteral("Plan"))));
    EXPECT_EQ(rest.records(doctorId).size(), 2u);
}

// Storing the copy's sheet fails after the server took the record: the
// failure is told; the record stays, without a sheet of its own.
TEST_P(DuplicateTest, AFailedStoreOfTheCopysSheetIsToldAndLeavesTheRecord)
{
    DesktopExcelViewer *editor = openSource();
    FakeFault hold;
    hold.pathPattern = ".*/add-patient/";
    hold.hold = true;
    rest.addFault(hold);
    DuplicateSpreadsheetDialog *dialog = pressDuplicate(editor);
    ASSERT_NE(dialog, nullptr);
    dialog->createButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, 10000));
    // The folder is made; the sheet that follows the record cannot be stored.
    if (backend() == StorageBackend::cloud)
        storage.addFault({.method = "POST", .pathPattern = ".*/o", .nth = 1, .status = 503});
    else
        ASSERT_TRUE(QDir().mkpath(localPath(folderOf(QStringLiteral("Doses Copy")) + QStringLiteral("/data.csv"))));
    rest.clearFaults();
    rest.releaseHeld();
    ASSERT_TRUE(waitForOutcome(editor));

    const QStringList shown = toasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("Duplicate Failed: Error duplicating spreadsheet: ")))
        << shown.at(0).toStdString();
    EXPECT_FALSE(recordNamed("Doses Copy").is_null());
    EXPECT_EQ(storedSheet(backend(), folderOf(QStringLiteral("Doses Copy"))), std::nullopt);
    EXPECT_EQ(storedSheet(backend(), folderOf(QStringLiteral("Doses"))), sourceFile);
}

// While the copy runs the grid gives way to the progress indicator and a
// second press does nothing; one record is made.
TEST_P(DuplicateTest, ASecondPressWhileDuplicatingDoesNothing)
{
    DesktopExcelViewer *editor = openSource();
    FakeFault hold;
    hold.pathPattern = ".*/add-patient/";
    hold.hold = true;
    rest.addFault(hold);
    DuplicateSpreadsheetDialog *dialog = pressDuplicate(editor);
    ASSERT_NE(dialog, nullptr);
    dialog->createButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, 10000));
    EXPECT_TRUE(editor->isLoading());
    EXPECT_EQ(editor->shownArea(), static_cast<QWidget *>(editor->progress()));
    EXPECT_FALSE(editor->topBar()->saveButton()->isEnabled());
    EXPECT_FALSE(editor->topBar()->duplicateButton()->isEnabled());
    editor->topBar()->duplicateButton()->click();
    (void)editor->findChild<SpreadsheetDuplication *>()->_duplicateSpreadsheet();
    // A dialog would be on top at once.
    EXPECT_EQ(topScreen(), editor);

    rest.clearFaults();
    rest.releaseHeld();
    ASSERT_TRUE(waitForOutcome(editor));
    EXPECT_EQ(addBodies().size(), 1u);
    EXPECT_EQ(rest.records(doctorId).size(), 2u);
    EXPECT_EQ(editor->shownArea(), editor->grid());
}

// A sheet that could not be read holds no content of the record's: it is
// never copied.
TEST_P(DuplicateTest, AnUnreadSheetCannotBeDuplicated)
{
    putSheet(backend(), folderOf(QStringLiteral("Doses")), QByteArray("Name|text\n\xff\n"));
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"));
    ASSERT_EQ(editor->document().loadState(), LoadState::Failed);
    EXPECT_FALSE(editor->topBar()->duplicateButton()->isEnabled());
    (void)editor->findChild<SpreadsheetDuplication *>()->_duplicateSpreadsheet();
    // A dialog would be on top at once, a copy would be running.
    EXPECT_EQ(topScreen(), editor);
    EXPECT_FALSE(editor->isLoading());
    EXPECT_TRUE(addBodies().empty());
}

class DuplicateDialogTest : public ExcelTest {};

// The dialog keeps itself open on a title it cannot use, and the next
// keystroke clears the message; Cancel and a click outside make nothing.
TEST_F(DuplicateDialogTest, RefusesTitlesItCannotUseAndCancelsWithNothing)
{
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Doses"));
    editor->topBar()->duplicateButton()->click();
    auto *dialog = waitForTop<DuplicateSpreadsheetDialog>();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char *typed;
        QString error;
    };
    const Case cases[] = {
        {"   ", SheetDuplicate::titleMissing},
        {" Doses ", SheetDuplicate::sameTitle},
        {"..", RecordName(QStringLiteral("..")).problem()},
    };
    for (const Case &c : cases) {
        dialog->titleField()->setText(QString::fromUtf8(c.typed));
        dialog->createButton()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(topScreen(), dialog) << c.typed;
        EXPECT_EQ(dialog->errorText(), c.error) << c.typed;
    }
    QTest::keyClicks(dialog->titleField(), QStringLiteral("x"));
    EXPECT_EQ(dialog->errorText(), std::nullopt);

    // The press that follows shows the dialog again once the one before has
    // ended; a copy it had started would still be running then, or done.
    const auto pressUntilAsked = [&] {
        return QTest::qWaitFor(
            [&] {
                if (topScreen() == editor)
                    editor->topBar()->duplicateButton()->click();
                return qobject_cast<DuplicateSpreadsheetDialog *>(topScreen()) != nullptr;
            },
            10000);
    };
    dialog->cancelButton()->click();
    ASSERT_TRUE(pressUntilAsked());
    window.click(QPoint(5, 5));
    ASSERT_TRUE(pressUntilAsked());
    EXPECT_EQ(restCalls("add-patient/"), 0);
    EXPECT_FALSE(editor->isLoading());
}

// A picture upload runs: the copy would miss its address, so the press
// only asks to wait.
TEST_F(DuplicateDialogTest, WaitsForPictureUploadsToFinish)
{
    useBackend(StorageBackend::cloud);
    putSheet(StorageBackend::cloud, folderOf(QStringLiteral("Scans")), "Photo|image\n\"\"\n");
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Scans"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.jpg"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file, "JPEG"));
    storage.addFault({.method = "POST", .pathPattern = ".*/o", .hold = true});
    (void)editor->_uploadImageInBackground(0, 0, file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, 10000));

    editor->topBar()->duplicateButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackBarText() == SpreadsheetDuplication::waitForUploads; }, 10000));
    EXPECT_EQ(topScreen(), editor);
    storage.clearFaults();
    storage.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->hasUploadsRunning(); }, 10000));
    EXPECT_EQ(restCalls("add-patient/"), 0);
}

// A cloud copy larger than the cloud lets a sheet be read could never be
// opened: nothing is made.
TEST_F(DuplicateDialogTest, RefusesACloudCopyTooLargeToOpenAgain)
{
    useBackend(StorageBackend::cloud);
    DesktopExcelViewer *editor = openEditor(QStringLiteral("Scans"));
    // Over 10 MB in short cells: the grid shows, and draws again at every
    // frame of the notice, only a few of them, each quickly.
    SheetContent large;
    QStringList cells;
    for (int column = 0; column < 100; ++column) {
        large.columns.append({QStringLiteral("Notes %1").arg(column), ColumnType::text});
        cells.append(QString(100, QLatin1Char('x')));
    }
    for (int row = 0; row < 1100; ++row)
        large.rows.append(cells);
    editor->model().setContent(large);
    editor->topBar()->duplicateButton()->click();
    auto *dialog = waitForTop<DuplicateSpreadsheetDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->structureAndDataTile()->click();
    dialog->createButton()->click();
    // Writing out more than 10 MB is slow work on a busy machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastTexts().isEmpty() && !editor->isLoading(); }, workTimeoutMs));
    EXPECT_EQ(toastTexts(), QStringList{SpreadsheetDuplication::failurePrefix + QStringLiteral("Exception: ") +
                                        SheetDocument::tooLargeMessage});
    EXPECT_EQ(restCalls("add-patient/"), 0);
    EXPECT_FALSE(storage.object(folderOf(QStringLiteral("Scans Copy/.keep")).toStdString()).has_value());
}

} // namespace
