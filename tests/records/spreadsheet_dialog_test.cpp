/*
 * Tests the spreadsheet record flow at three levels. The first level is the SpreadsheetForm
 * helpers that turn the dialog's column fields into the stored column list and back. The second is
 * the DesktopAddExcel dialog, opened through RecordDialogHost over a plain page route on the
 * device backend. The third is RecordSaves::editSpreadsheet renames, run on both storage backends.
 * Dialog tests drive the widgets directly, then read what the fake REST server received and what
 * storage holds. The rename fixture seeds a folder with a marker, an uploaded picture and a
 * "data.csv" whose first cell is that picture's address, so the tests can check that the address
 * follows the folder when it moves or moves back.
 */
#include "records/records_fixture.h"

#include "framework/page_route.h"
#include "model/record/spreadsheet_form.h"
#include "widgets/custom_button.h"
#include "widgets/excel/column_name_row.h"
#include "widgets/excel/desktop_add_excel.h"
#include "widgets/records/record_dialog_host.h"
#include "widgets/records/record_saves.h"
#include "widgets/single_line_edit.h"
#include "widgets/text_montserrat.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using Json = nlohmann::ordered_json;
using Outcome = RecordSaveResult::Outcome;

// One row: the dialog's field texts in dialog order, and the JSON column list expected from them.
struct ColumnListCase {
    const char *name;
    QStringList fields;
    Json stored;
};

class ColumnList : public ::testing::TestWithParam<ColumnListCase> {};

// columnList is compared by its dump, so the key order inside each entry ("id" before "text") must
// match as well as the values; hasColumnName must be true exactly when the expected list is
// non-empty.
TEST_P(ColumnList, KeepsTheNamedFieldsWithTheirPositions)
{
    EXPECT_EQ(SpreadsheetForm::columnList(GetParam().fields).dump(), GetParam().stored.dump());
    EXPECT_EQ(SpreadsheetForm::hasColumnName(GetParam().fields), !GetParam().stored.empty());
}

// The rows fix the rules: an id is the field's index in the dialog, not its place in the list, so
// {"A", "", "B"} gives ids 0 and 2; names are trimmed, and fields blank after trimming are
// dropped, so "  Dose " at index 1 becomes {"id":1,"text":"Dose"}; with every field blank the list
// is empty and hasColumnName is false.
INSTANTIATE_TEST_SUITE_P(
    Fields, ColumnList,
    ::testing::Values(
        ColumnListCase{"GapsKeepTheirIds", {"A", "", "B"},
                       Json::array({{{"id", 0}, {"text", "A"}}, {{"id", 2}, {"text", "B"}}})},
        ColumnListCase{"NamesAreTrimmed", {"   ", "  Dose "}, Json::array({{{"id", 1}, {"text", "Dose"}}})},
        ColumnListCase{"AllBlank", {"", " \t"}, Json::array()}),
    [](const auto &info) { return std::string(info.param.name); });

// One row: a stored column list, absent or of any JSON shape, and the fields the dialog should
// start with.
struct PrefillCase {
    const char *name;
    std::optional<Json> stored;
    QStringList fields;
};

class ColumnPrefill : public ::testing::TestWithParam<PrefillCase> {};

// fieldsOf turns stored category data back into the texts of the dialog's editable fields.
TEST_P(ColumnPrefill, TakesTheTextOfEveryEntryThatHasOne)
{
    EXPECT_EQ(SpreadsheetForm::fieldsOf(GetParam().stored), GetParam().fields);
}

// In every row where nothing usable is stored (absent, not an array, empty, or no entry with
// text), the result is one empty field, so the dialog still starts with a row. In the last row,
// the bare 7 is skipped, "type" is ignored and ids are not kept: the texts come back in list
// order, so the entry with id 4 becomes the first field.
INSTANTIATE_TEST_SUITE_P(
    Stored, ColumnPrefill,
    ::testing::Values(PrefillCase{"Absent", std::nullopt, {""}},
                      PrefillCase{"NotAList", Json{{"text", "A"}}, {""}},
                      PrefillCase{"Empty", Json::array(), {""}},
                      PrefillCase{"NoText", Json::array({{{"id", 0}}, "A"}), {""}},
                      PrefillCase{"TypesAreNotRead",
                                  Json::array({{{"id", 4}, {"text", "Photo"}, {"type", "image"}}, 7, {{"text", "Dose"}}}),
                                  {"Photo", "Dose"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Dialog tests on device storage, with a plain page pushed as the route each dialog opens over and
// returns to.
class SpreadsheetDialog : public RecordsWindowTest {
protected:
    SpreadsheetDialog()
    {
        // Every folder check in these dialog tests reads StorageBackend::device.
        useBackend(StorageBackend::device);
        // topScreen() == page later shows that the dialog has closed back to this page.
        page = new QWidget;
        (void)window.navigator->push(new PageRoute(page));
        // Lets the push take effect before a test opens a dialog over it.
        QCoreApplication::processEvents();
    }

    // Opens the dialog for a new spreadsheet, or for editing `record`, and waits up to five
    // seconds for it to be the top route's dialog; it returns null after a failed expectation if
    // it never appears, which is why callers ASSERT_NE first.
    DesktopAddExcel *openDialog(std::optional<ListPatientsResponseDatum> record = std::nullopt)
    {
        // Results are observed through the REST fake and topScreen(), so the last two arguments
        // are left empty.
        RecordDialogHost::show(page, new DesktopAddExcel(std::move(record)), std::nullopt, [] {});
        DesktopAddExcel *dialog = nullptr;
        // topDialog unwraps a RecordDialogFrame when there is one, so this finds the dialog
        // whether or not the host framed it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = topDialog<DesktopAddExcel>()) != nullptr; }, 5000));
        return dialog;
    }

    // One entry per column row, in row order, true where that row's delete tile is visible.
    static QList<bool> deleteTilesShown(DesktopAddExcel *dialog)
    {
        QList<bool> shown;
        for (const ColumnNameRow *row : dialog->columnRows())
            shown.append(!row->deleteTile()->isHidden());
        return shown;
    }

    QWidget *page = nullptr;
};

TEST_F(SpreadsheetDialog, ANewSpreadsheetGetsItsFolderAndItsColumnList)
{
    DesktopAddExcel *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog opens at a fixed size.
    EXPECT_EQ(dialog->size(), QSize(490, 600));
    EXPECT_EQ(dialog->headerText()->text(), QStringLiteral("Create Spreadsheet"));
    EXPECT_EQ(dialog->submitButton()->titleText()->text(), QStringLiteral("Create Spreadsheet"));
    // A new dialog starts with one column row, and its delete tile is hidden.
    EXPECT_EQ(deleteTilesShown(dialog), QList<bool>({false}));
    dialog->addColumnButton()->click();
    dialog->addColumnButton()->click();
    // After two adds there are three rows, and each shows its tile; placeholders count from one,
    // so the row at index 2 reads "Column 3".
    EXPECT_EQ(deleteTilesShown(dialog), QList<bool>({true, true, true}));
    EXPECT_EQ(dialog->columnRows().at(2)->field()->placeholderText(), QStringLiteral("Column 3"));

    // Nothing is sent while the title or every column name is missing.
    dialog->saveSpreadsheet();
    // The title is checked first: with both the title and every column empty, only the title
    // message is set.
    EXPECT_EQ(dialog->titleMessage(), QStringLiteral("Please enter Spreadsheet Title"));
    dialog->titleField()->setText(QStringLiteral(" Vitals & signs "));
    // A title alone is not enough; at least one column must be named too.
    dialog->saveSpreadsheet();
    EXPECT_EQ(dialog->generalMessage(), QStringLiteral("Please enter at least one column name"));
    // Neither rejected save reaches the server.
    EXPECT_EQ(restCalls("add-patient/"), 0);

    dialog->columnRows().at(0)->field()->setText(QStringLiteral("Pulse"));
    // The row at index 1 stays blank, so the stored list skips id 1 and the last row keeps id 2.
    dialog->columnRows().at(2)->field()->setText(QStringLiteral("  Temperature "));
    dialog->saveSpreadsheet();
    // Waits for the request, then for the dialog to close back to the page.
    ASSERT_TRUE(waitForCalls("add-patient/", 1));
    ASSERT_TRUE(QTest::qWaitFor([this] { return topScreen() == page; }, 5000));
    const Json body = bodies("add-patient/").at(0);
    EXPECT_EQ(body.at("useCase"), "excel");
    // The title is sent trimmed, with "&" left as it is.
    EXPECT_EQ(body.at("name_of_patient"), "Vitals & signs");
    // The folder is named after the trimmed title, under the doctor's id.
    EXPECT_EQ(body.at("folder_id"), folderOf(QStringLiteral("Vitals & signs")).toStdString());
    EXPECT_EQ(body.at("category_data").dump(), R"([{"id":0,"text":"Pulse"},{"id":2,"text":"Temperature"}])");
    // The avatar address carries the trimmed title percent-encoded: the space as %20 and "&" as
    // %26.
    EXPECT_TRUE(QString::fromStdString(body.at("avatar_url").get<std::string>()).endsWith("/api/?name=Vitals%20%26%20signs"));
    // A spreadsheet is sent without any of the patient fields listed here.
    for (const char *key : {"phone_of_patient", "disease", "age", "sex", "category_id"})
        EXPECT_FALSE(body.contains(key)) << key;
    // storedIn leaves out the device's record data file, so a new folder lists only its marker.
    EXPECT_EQ(storedIn(StorageBackend::device, folderOf(QStringLiteral("Vitals & signs"))), QStringList({".keep"}));
    // The toast joins its title and its message with ": ".
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("Spreadsheet Created: Spreadsheet created successfully")));
}

TEST_F(SpreadsheetDialog, DeletingFieldsLeavesOneWithoutItsTile)
{
    DesktopAddExcel *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->addColumnButton()->click();
    dialog->columnRows().at(1)->field()->setText(QStringLiteral("kept"));
    // Deleting the first row moves "kept" up, and its placeholder is renumbered from "Column 2" to
    // "Column 1".
    dialog->columnRows().at(0)->deleteTile()->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog->columnRows().size(), 1);
    EXPECT_EQ(dialog->columnRows().at(0)->field()->text(), QStringLiteral("kept"));
    EXPECT_EQ(dialog->columnRows().at(0)->field()->placeholderText(), QStringLiteral("Column 1"));
    EXPECT_EQ(deleteTilesShown(dialog), QList<bool>({false}));
    // Removing the last remaining row directly is ignored, so the dialog keeps one row.
    dialog->removeColumn(0);
    EXPECT_EQ(dialog->columnRows().size(), 1);
}

TEST_F(SpreadsheetDialog, ARefusedCreateKeepsTheDialogOpen)
{
    // The server answers 200 with success false, which the dialog must treat as a failure.
    refuseNext("add-patient/");
    DesktopAddExcel *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->titleField()->setText(QStringLiteral("Vitals"));
    dialog->columnRows().at(0)->field()->setText(QStringLiteral("Pulse"));
    dialog->saveSpreadsheet();
    // Waits for loading to end rather than for a call count, since nothing closes the dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, 10000));
    EXPECT_EQ(dialog->generalMessage(), QStringLiteral("Error creating spreadsheet"));
    // The refused dialog is still the top route's dialog.
    EXPECT_EQ(topDialog<DesktopAddExcel>(), dialog);
}

TEST_F(SpreadsheetDialog, AnEditShowsTheStoredNamesAndKeepsTheFolder)
{
    const QString folder = folderOf(QStringLiteral("Vitals"));
    // The folder already holds a marker and a document, which an edit that keeps the title must
    // leave in place.
    putFolderWithDocument(StorageBackend::device, folder);
    // The record is stored with a registration date and a typed column list, then read back from
    // the fake server the way the record list delivers it.
    addRecord({{"name_of_patient", "Vitals"}, {"useCase", "excel"}, {"date_of_registration", "5/3/2024"},
               {"folder_id", folder.toStdString()},
               {"category_data", Json::array({{{"id", 0}, {"text", "Pulse"}, {"type", "text"}}})}});
    DesktopAddExcel *dialog = openDialog(ListPatientsResponseDatum::fromJson(rest.records(doctorId).at(0)));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->headerText()->text(), QStringLiteral("Edit Spreadsheet"));
    EXPECT_EQ(dialog->submitButton()->titleText()->text(), QStringLiteral("Update Spreadsheet"));
    EXPECT_EQ(dialog->titleField()->text(), QStringLiteral("Vitals"));
    ASSERT_EQ(dialog->columnRows().size(), 1);
    // Only the column's text reaches the field; its "type" is not shown.
    EXPECT_EQ(dialog->columnRows().at(0)->field()->text(), QStringLiteral("Pulse"));
    dialog->addColumnButton()->click();
    dialog->columnRows().at(1)->field()->setText(QStringLiteral("Weight"));

    dialog->saveSpreadsheet();
    ASSERT_TRUE(waitForCalls("edit-patient/", 1));
    ASSERT_TRUE(QTest::qWaitFor([this] { return topScreen() == page; }, 5000));
    const Json body = bodies("edit-patient/").at(0);
    EXPECT_EQ(body.at("folder_id"), folder.toStdString());
    EXPECT_EQ(body.at("date_of_registration"), "5/3/2024");
    // The existing column keeps id 0, the added one gets id 1, and "type" is not written back.
    EXPECT_EQ(body.at("category_data").dump(), R"([{"id":0,"text":"Pulse"},{"id":1,"text":"Weight"}])");
    // useCase is sent only when a spreadsheet is created.
    EXPECT_FALSE(body.contains("useCase"));
    // The title is unchanged, so the folder is neither moved nor emptied: the document is still at
    // "Scans/report.pdf".
    EXPECT_EQ(storedIn(StorageBackend::device, folder), (QStringList{".keep", "Scans/report.pdf"}));
    // The folder's record data is still written with the title.
    EXPECT_EQ(folderData(StorageBackend::device, folder).at("patient_name"), "Vitals");
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("Spreadsheet Updated: Spreadsheet updated successfully")));
}

// A spreadsheet whose "data.csv" has a picture cell, on either backend.
class SpreadsheetRename : public RecordsTest {
protected:
    // The title the record was stored with, and its folder's name.
    virtual QString storedTitle() const { return QStringLiteral("Wound"); }

    // Seeds the old folder with a marker, an uploaded picture and a sheet whose first data cell is
    // the picture's address, then stores a record that names that folder.
    void SetUp() override
    {
        RecordsTest::SetUp();
        // storedTitle can be overridden, so oldFolder follows the name the record was stored
        // under, while newFolder is always the folder for "Wound care".
        oldFolder = folderOf(storedTitle());
        newFolder = folderOf(QStringLiteral("Wound care"));
        const QString picture = pictures.filePath(QStringLiteral("photo.jpg"));
        // The picture is written to a temporary folder and uploaded from there.
        writeFile(picture, QByteArray("\xff\xd8\xff\xe0 jpeg bytes"));
        put(backend(), oldFolder + QStringLiteral("/.keep"), QByteArray());
        // The upload returns the address the backend gives the object; the first rename test
        // checks that it names the object through objectName(oldFolder).
        const std::optional<QString> address =
            runTask(drive->uploadImageToStorage(oldFolder + QStringLiteral("/images/img_1.jpg"), picture));
        ASSERT_TRUE(address.has_value());
        oldAddress = *address;
        // The header line pairs each column name with its type; the data line holds the picture's
        // address, then "left arm".
        put(backend(), oldFolder + QStringLiteral("/data.csv"),
            (QStringLiteral("Photo|image,Note|text\n%1,left arm\n").arg(oldAddress)).toUtf8());
        // folder_id points the edit at the seeded folder.
        addRecord({{"name_of_patient", storedTitle().toStdString()}, {"useCase", "excel"},
                   {"folder_id", oldFolder.toStdString()}});
        // The record is read back as the record list delivers it, with its id and stored fields.
        record = ListPatientsResponseDatum::fromJson(rest.records(doctorId).at(0));
    }

    // A form that renames the record to `title` with the single column "Photo" and a fixed
    // registration date.
    SpreadsheetForm renamed(const QString &title = QStringLiteral("Wound care")) const
    {
        SpreadsheetForm form;
        form.name = RecordName(title);
        form.columnFields = QStringList{QStringLiteral("Photo")};
        form.registrationDate = QStringLiteral("5/3/2024");
        form.avatarService = QStringLiteral("http://127.0.0.1:9");
        return form;
    }

    // The picture cell of the sheet stored in `folder`.
    QString pictureCell(const QString &folder) const
    {
        // Only the first data line's first cell is read, since "Photo" is the first column.
        const QStringList lines = QString::fromUtf8(storedSheet(folder)).split(QLatin1Char('\n'));
        // Empty when the sheet is missing or has no data line, so the tests' contains checks then
        // fail.
        return lines.size() > 1 ? lines.at(1).section(QLatin1Char(','), 0, 0) : QString();
    }

    QByteArray storedSheet(const QString &folder) const
    {
        const QString path = folder + QStringLiteral("/data.csv");
        // A cloud sheet is read from the fake storage server's object; a device sheet from the
        // local file its path maps to. Either way a missing sheet reads as empty.
        if (backend() == StorageBackend::cloud) {
            const std::optional<FakeStorageServer::Object> object = storage.object(path.toStdString());
            return object ? QByteArray::fromStdString(object->bytes) : QByteArray();
        }
        QFile file(localPath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // How an address names the picture's object in `folder`.
    QString objectName(const QString &folder) const
    {
        const QString path = folder + QStringLiteral("/images/img_1.jpg");
        // On the device an address contains the picture's local file path.
        if (backend() == StorageBackend::device)
            return localPath(path);
        // On the cloud the object path appears percent-encoded as a whole, its slashes included,
        // since QUrl::toPercentEncoding encodes "/" by default.
        return QString::fromLatin1(QUrl::toPercentEncoding(path));
    }

    // The folder the source picture is written to before upload.
    QTemporaryDir pictures;
    QString oldFolder;
    QString newFolder;
    QString oldAddress;
    // The record as fetched after SetUp stored it; every edit starts from it.
    ListPatientsResponseDatum record;
};

TEST_P(SpreadsheetRename, ARenamePointsThePictureCellsAtTheMovedPictures)
{
    // A precondition: the seeded address names the picture in the old folder.
    ASSERT_TRUE(oldAddress.contains(objectName(oldFolder))) << oldAddress.toStdString();
    const RecordSaveResult result = runTask(RecordSaves::editSpreadsheet(record, renamed()));
    EXPECT_EQ(result.outcome, Outcome::accepted);
    EXPECT_TRUE(result.warning.isEmpty()) << result.warning.toStdString();
    // The whole folder moved: nothing is left in the old one.
    EXPECT_TRUE(storedIn(backend(), oldFolder).isEmpty());
    // The marker, the sheet and the picture all arrive in the new folder.
    EXPECT_EQ(storedIn(backend(), newFolder), (QStringList{".keep", "data.csv", "images/img_1.jpg"}));
    const QString cell = pictureCell(newFolder);
    // The picture cell now names the picture's new object and no longer the old one.
    EXPECT_TRUE(cell.contains(objectName(newFolder))) << cell.toStdString();
    EXPECT_FALSE(cell.contains(objectName(oldFolder))) << cell.toStdString();
    // The other cell and the line ending are kept when the sheet is rewritten.
    EXPECT_TRUE(storedSheet(newFolder).endsWith(",left arm\n"));
    // The server receives the new folder's id.
    EXPECT_EQ(bodies("edit-patient/").at(0).at("folder_id"), newFolder.toStdString());
}

// The server refuses the edit after the move: the folder goes back and its
// cells point at the pictures where they are again.
TEST_P(SpreadsheetRename, ARefusedEditMovesTheFolderAndItsAddressesBack)
{
    // The server refuses the edit after storage has already moved, so the save must undo the move.
    refuseNext("edit-patient/");
    const RecordSaveResult result = runTask(RecordSaves::editSpreadsheet(record, renamed()));
    // A refusal is reported through the outcome, with no message in the result.
    EXPECT_EQ(result.outcome, Outcome::refused);
    EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
    // The folder is back where it was, with all three files.
    EXPECT_TRUE(storedIn(backend(), newFolder).isEmpty());
    EXPECT_EQ(storedIn(backend(), oldFolder), (QStringList{".keep", "data.csv", "images/img_1.jpg"}));
    // The cell again names the picture in the old folder.
    const QString cell = pictureCell(oldFolder);
    EXPECT_TRUE(cell.contains(objectName(oldFolder))) << cell.toStdString();
    EXPECT_FALSE(cell.contains(objectName(newFolder))) << cell.toStdString();
}

// Each rename test runs once on the cloud and once on the device; backendName names the instances.
INSTANTIATE_TEST_SUITE_P(Backends, SpreadsheetRename, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

// Another client stored the spreadsheet as "Wound " and keeps its file and
// pictures in that folder, as its id names it.
class UntrimmedSpreadsheetFolder : public SpreadsheetRename {
protected:
    // The stored title keeps its trailing space, so oldFolder ends in a space.
    QString storedTitle() const override { return QStringLiteral("Wound "); }
};

TEST_P(UntrimmedSpreadsheetFolder, AnEditThatKeepsTheNameKeepsTheFolderAsStored)
{
    // The edit keeps the untrimmed name.
    const RecordSaveResult result = runTask(RecordSaves::editSpreadsheet(record, renamed(QStringLiteral("Wound "))));
    EXPECT_EQ(result.outcome, Outcome::accepted);
    // The folder_id sent is the one the record was stored with, not one derived again from the
    // trimmed title.
    EXPECT_EQ(bodies("edit-patient/").at(0).at("folder_id"), oldFolder.toStdString());
    EXPECT_EQ(storedIn(backend(), oldFolder), (QStringList{".keep", "data.csv", "images/img_1.jpg"}));
    // The record data stores the title trimmed.
    EXPECT_EQ(folderData(backend(), oldFolder).at("patient_name"), "Wound");
    // No folder is created for the trimmed title.
    EXPECT_TRUE(storedIn(backend(), folderOf(QStringLiteral("Wound"))).isEmpty());
    // The picture cell is left exactly as it was.
    EXPECT_EQ(pictureCell(oldFolder), oldAddress);
}

TEST_P(UntrimmedSpreadsheetFolder, ARenameMovesTheFolderFromWhereItIsStored)
{
    // A rename from "Wound " to "Wound care": the move must start from the untrimmed folder, where
    // the files are.
    const RecordSaveResult result = runTask(RecordSaves::editSpreadsheet(record, renamed()));
    EXPECT_EQ(result.outcome, Outcome::accepted);
    EXPECT_TRUE(result.warning.isEmpty()) << result.warning.toStdString();
    EXPECT_TRUE(storedIn(backend(), oldFolder).isEmpty());
    EXPECT_EQ(storedIn(backend(), newFolder), (QStringList{".keep", "data.csv", "images/img_1.jpg"}));
    const QString cell = pictureCell(newFolder);
    EXPECT_TRUE(cell.contains(objectName(newFolder))) << cell.toStdString();
    EXPECT_EQ(bodies("edit-patient/").at(0).at("folder_id"), newFolder.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Backends, UntrimmedSpreadsheetFolder,
                         ::testing::Values(StorageBackend::cloud, StorageBackend::device), backendName);

} // namespace
