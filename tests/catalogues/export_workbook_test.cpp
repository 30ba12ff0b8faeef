/*
 * Exercises the workbook export end to end. CategoryWorkbook::importData writes an .xlsx into a
 * temporary Downloads folder, and readWorkbook reads it back through openpyxl. The tests compare
 * values, cell types, heading styles, column widths, file modes and whatever is left in the
 * folder. fsync and fdatasync are replaced for the whole test program by forwarders to SyncFaults,
 * so a test holding a SyncFaults object can make the workbook's or the folder's sync fail. The
 * ImportData tests drive the same export from the fields page's Import Data button against
 * CataloguesTest's `rest` service, checking toasts, log lines and the saved file.
 */
#include "catalogues/catalogues_fixture.h"
#include "catalogues/workbook_reader.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"
#include "support/sync_faults.h"

#include "services/export/category_export_rows.h"
#include "services/export/category_workbook.h"
#include "services/export/xlsx_sheet_writer.h"
#include "utils/app_exception.h"
#include "view/category/desktop_manage_fields.h"
#include "widgets/upload_button.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Defined in the executable, these take the place of the C library's functions for every caller in
// the process, the export code included, so SyncFaults decides each result.
extern "C" int fsync(int fd)
{
    return SyncFaults::fsync(fd);
}

extern "C" int fdatasync(int fd)
{
    return SyncFaults::fdatasync(fd);
}

namespace {

using Json = nlohmann::ordered_json;
// What readWorkbook gives.
using Book = nlohmann::json;

// Age is set only when given, so std::nullopt leaves the key out rather than storing null.
ListPatientsResponseDatum patient(const char *name, Json categoryData, std::optional<int> age = 35)
{
    Json record = {{"name_of_patient", name}, {"phone_of_patient", "0151234"}, {"sex", "F"},
                   {"disease", {{"id", 4}, {"title", "Asthma"}}}, {"date_of_registration", "5/3/2024"},
                   {"category_data", std::move(categoryData)}};
    if (age)
        record["age"] = *age;
    return ListPatientsResponseDatum::fromJson(record);
}

// Each pair becomes {"id", "text"} in order, and both keep their JSON kinds, so a number stays a
// number.
Json entries(std::initializer_list<std::pair<Json, Json>> values)
{
    Json list = Json::array();
    for (const auto &[id, text] : values)
        list.push_back({{"id", id}, {"text", text}});
    return list;
}

// The files in `folder`, hidden ones included.
QStringList filesIn(const QString &folder)
{
    // Folders and hidden entries are included so that a leftover scratch file or folder shows up.
    // Sorting by name keeps comparisons stable.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Each test gets a fresh QTemporaryDir, removed with the fixture. folder() is only a path inside
// it; nothing here creates it.
class WorkbookTest : public ::testing::Test {
protected:
    QString folder() const { return m_dir.filePath(QStringLiteral("Downloads")); }
    QString save(const QString &title, const QList<ListPatientsResponseDatum> &patients)
    {
        return CategoryWorkbook::importData(folder(), title, patients);
    }

private:
    QTemporaryDir m_dir;
};

// A missing cell gives a static empty Book, so callers can test is_null() instead of at()
// throwing, and the returned reference stays valid.
const Book &cell(const Book &book, const char *name)
{
    static const Book none;
    const auto &cells = book.at("cells");
    return cells.contains(name) ? cells.at(name) : none;
}

TEST_F(WorkbookTest, EveryValueStandsUnderItsHeadingWithTheHeadingStyleAndWidths)
{
    // The second patient has its fields in another order and one more; the
    // third has fewer and no age.
    const QString path = save(QStringLiteral("Lab results"),
                              {patient("Anna", entries({{12, "0123"}, {15, 80}})),
                               patient("Bob", entries({{15, 95.5}, {"note", "=1+1"}, {12, "B-"}})),
                               patient("Cleo", entries({{"note", "late"}}), std::nullopt)});
    // The title becomes the file name, with ".xlsx" added, inside the given folder.
    EXPECT_EQ(path, QDir(folder()).filePath(QStringLiteral("Lab results.xlsx")));
    EXPECT_EQ(filesIn(folder()), QStringList{QStringLiteral("Lab results.xlsx")});
    const auto book = readWorkbook(path);
    ASSERT_FALSE(book.is_null());
    EXPECT_EQ(book.at("sheets"), Book::array({"Sheet1"}));

    const std::vector<std::pair<const char *, Book>> values = {
        {"A1", "Patient Name"}, {"F1", "Age"}, {"G1", "12"}, {"H1", "15"}, {"I1", "note"},
        {"A2", "Anna"}, {"B2", "0151234"}, {"D2", "Asthma"}, {"E2", "5/3/2024"}, {"F2", 35}, {"G2", "0123"}, {"H2", 80},
        {"A3", "Bob"}, {"G3", "B-"}, {"H3", 95.5}, {"I3", "=1+1"},
        {"A4", "Cleo"}, {"I4", "late"}};
    for (const auto &[name, value] : values) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(cell(book, name).is_null());
        EXPECT_EQ(cell(book, name).at("value"), value);
        // Numbers must be stored as numeric cells ("n") and everything else as strings ("s").
        EXPECT_EQ(cell(book, name).at("type"), value.is_number() ? "n" : "s");
    }
    // F4 is Cleo's missing age and I2 Anna's missing note; these cells may exist with a style but
    // must hold no value.
    for (const char *empty : {"F4", "G4", "H4", "I2"})
        EXPECT_TRUE(cell(book, empty).is_null() || cell(book, empty).at("value").is_null()) << empty;

    // A1 to L1 carry the heading style, also where empty; nothing else does.
    for (const char *name : {"A1", "F1", "I1", "J1", "L1"}) {
        // The heading style spans A1 to L1 even where there is no heading (J1, L1), and M1 has no
        // style, so readWorkbook leaves it out.
        SCOPED_TRACE(name);
        EXPECT_EQ(cell(book, name).at("bold"), true);
        EXPECT_EQ(cell(book, name).at("horizontal"), "left");
        EXPECT_EQ(cell(book, name).at("wrap"), true);
    }
    EXPECT_TRUE(cell(book, "M1").is_null());
    EXPECT_EQ(cell(book, "A2").at("bold"), false);

    const QStringList &headings = CategoryExport::fixedHeadings();
    for (int column = 0; column < 5; ++column) {
        const std::string letter(1, char('A' + column));
        // The file keeps the width as whole pixels plus the cell padding.
        const double width = book.at("widths").at(letter).get<double>();
        // The stored width lies in [fittedWidth, fittedWidth + 1), allowing for rounding to whole
        // pixels plus padding.
        EXPECT_GE(width, fittedWidth(headings.at(column))) << letter;
        EXPECT_LT(width, fittedWidth(headings.at(column)) + 1) << letter;
    }
    // Only the fixed columns A to E get a set width; null here means no custom width.
    for (const char *letter : {"F", "G", "H"})
        EXPECT_TRUE(book.at("widths").at(letter).is_null()) << letter;
}

TEST_F(WorkbookTest, HeadingsBeyondLAreNotStyled)
{
    // Eight ids give headings G1 to N1, so ids 1 to 6 reach L and ids 7 and 8 lie beyond it.
    Json many = Json::array();
    for (int id = 1; id <= 8; ++id)
        many.push_back({{"id", id}, {"text", id}});
    const auto book = readWorkbook(save(QStringLiteral("Many"), {patient("Anna", many)}));
    ASSERT_FALSE(book.is_null());
    // L1 holds "6" and is bold, while M1 holds "7" and is not: the style stops at L however many
    // headings there are.
    EXPECT_EQ(cell(book, "L1").at("value"), "6");
    EXPECT_EQ(cell(book, "L1").at("bold"), true);
    EXPECT_EQ(cell(book, "M1").at("value"), "7");
    EXPECT_EQ(cell(book, "M1").at("bold"), false);
    EXPECT_EQ(cell(book, "N1").at("bold"), false);
}

// A new export replaces the file whole; a failed one leaves it as it was
// and leaves no scratch file behind.
// Thousands of patients are written batch after batch while the next is
// made ready; patients alternate between two orders of their fields and
// every seventh has one more, so their placements are reused across
// batches.
TEST_F(WorkbookTest, ManyPatientsKeepTheirRowsAndColumnsAcrossBatches)
{
    // Enough patients to span several batches. Ids 1 and 2 come from patient 0, and "x" is first
    // seen at patient 6, so the columns are G=1, H=2, I=x.
    constexpr int count = 4500;
    QList<ListPatientsResponseDatum> patients;
    for (int i = 0; i < count; ++i) {
        Json values = i % 2 == 0 ? entries({{1, "a" + std::to_string(i)}, {2, i}})
                                 : entries({{2, i}, {1, "a" + std::to_string(i)}});
        // Every seventh patient (i % 7 == 6) gets "x" in front, so its extra column comes before
        // the two shared ones in entry order.
        if (i % 7 == 6)
            values.insert(values.begin(), Json{{"id", "x"}, {"text", "x" + std::to_string(i)}});
        patients.append(patient(("P" + std::to_string(i)).c_str(), std::move(values)));
    }
    const auto book = readWorkbook(save(QStringLiteral("Many"), patients));
    ASSERT_FALSE(book.is_null());
    EXPECT_EQ(cell(book, "G1").at("value"), "1");
    EXPECT_EQ(cell(book, "H1").at("value"), "2");
    EXPECT_EQ(cell(book, "I1").at("value"), "x");
    int wrong = 0;
    // Patient i is on row i + 2, below the heading row. Checking stops after five wrong rows to
    // keep the output short.
    for (int i = 0; i < count && wrong < 5; ++i) {
        const std::string row = std::to_string(i + 2);
        const auto value = [&](const char *column) { return cell(book, (column + row).c_str()); };
        const bool extra = i % 7 == 6;
        const bool right = value("A").at("value") == "P" + std::to_string(i) &&
                           value("G").at("value") == "a" + std::to_string(i) && value("H").at("value") == i &&
                           (extra ? value("I").at("value") == "x" + std::to_string(i) : value("I").is_null());
        if (!right) {
            ADD_FAILURE() << "row " << row;
            ++wrong;
        }
    }
    // Row 4502, just past the last patient, must be empty: no stray row was written.
    EXPECT_TRUE(cell(book, ("A" + std::to_string(count + 2)).c_str()).is_null());
}

TEST_F(WorkbookTest, AReexportReplacesTheFileAndAFailureKeepsIt)
{
    save(QStringLiteral("Cardio"), {patient("Anna", entries({{1, "a"}}))});
    // The same title writes over the first file: Bob and id 2 must replace Anna and id 1 entirely.
    const QString path = save(QStringLiteral("Cardio"), {patient("Bob", entries({{2, "b"}}))});
    auto book = readWorkbook(path);
    ASSERT_FALSE(book.is_null());
    EXPECT_EQ(cell(book, "A2").at("value"), "Bob");
    EXPECT_EQ(cell(book, "G1").at("value"), "2");

    // 32768 characters is one over the 32,767 a spreadsheet cell may hold, so the write must fail.
    const QString tooLong(32768, QLatin1Char('x'));
    try {
        save(QStringLiteral("Cardio"), {patient("Cleo", entries({{3, tooLong.toStdString()}}))});
        ADD_FAILURE() << "a value over 32,767 characters was written";
    } catch (const AppException &failure) {
        // Cleo's value is the first category value of the only patient, so the message names cell
        // G2.
        EXPECT_TRUE(failure.message().contains(QStringLiteral("cell G2"))) << failure.message().toStdString();
    }
    book = readWorkbook(path);
    ASSERT_FALSE(book.is_null());
    EXPECT_EQ(cell(book, "A2").at("value"), "Bob");
    // After the failure the old file is intact and no scratch file remains next to it.
    EXPECT_EQ(filesIn(folder()), QStringList{QStringLiteral("Cardio.xlsx")});
}

// Sets the process's umask while it exists.
class ScopedUmask {
public:
    // umask returns the previous mask, which the destructor puts back. The mask is process-wide,
    // so it also applies to the export code.
    explicit ScopedUmask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_previous;
};

// Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

// The workbook is the doctor's to hand on like any file saved: made as a new
// file is, also when it replaces one of another mode.
TEST_F(WorkbookTest, IsSavedWithTheModeOfANewFile)
{
    const struct {
        const char *name;
        mode_t umask;
    } cases[] = {{"new", 022}, {"replacingUnderAGroupMask", 027}, {"replacingUnderAPrivateMask", 077},
                 {"replacingUnderAGroupWritableMask", 002}};
    // The cases run in order in the same folder: the first makes the file, and each later one
    // replaces it under another mask.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString path;
        {
            const ScopedUmask mask(c.umask);
            path = save(QStringLiteral("Cardiology_Heart"), {patient("Anna", entries({{1, "a"}}))});
        }
        // The mode must be what a new file gets under the mask, e.g. 0666 & ~027 = 0640, whatever
        // the replaced file had.
        EXPECT_EQ(modeOf(path), 0666 & ~c.umask);
        EXPECT_EQ(filesIn(folder()), QStringList{QStringLiteral("Cardiology_Heart.xlsx")});
    }
}

// A workbook that cannot reach the disk is not exported: the export fails
// with the reason, and no workbook, whole or not, is left to pass for one.
TEST_F(WorkbookTest, ASyncThatFailsLeavesNoWorkbook)
{
    const struct {
        const char *name;
        SyncFaults::Kinds failing;
    } cases[] = {{"the workbook's sync fails", SyncFaults::files}, {"the folder's sync fails", SyncFaults::folders}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SyncFaults faults(c.failing);
        try {
            save(QStringLiteral("Cardio"), {patient("Anna", entries({{1, "a"}}))});
            ADD_FAILURE() << "the export said it succeeded";
        } catch (const AppException &failure) {
            // The message ends with the path and the system's text for the I/O error that
            // SyncFaults gives.
            EXPECT_TRUE(failure.message().endsWith(QStringLiteral("Cardio.xlsx: Input/output error")))
                << failure.message().toStdString();
        }
        // At least one sync really failed, so the failing path was taken rather than skipped.
        EXPECT_GE(faults.failed(), 1);
        EXPECT_EQ(filesIn(folder()), QStringList());
    }
}

TEST_F(WorkbookTest, AFolderInTheTargetsPlaceFailsAndStays)
{
    // A folder already stands where the workbook would go.
    ASSERT_TRUE(QDir().mkpath(QDir(folder()).filePath(QStringLiteral("Cardio.xlsx"))));
    EXPECT_THROW(save(QStringLiteral("Cardio"), {patient("Anna", Json::array())}), AppException);
    // The export throws and leaves the folder in place, not removed or replaced.
    EXPECT_TRUE(QFileInfo(QDir(folder()).filePath(QStringLiteral("Cardio.xlsx"))).isDir());
    EXPECT_EQ(filesIn(folder()), QStringList{QStringLiteral("Cardio.xlsx")});
}

TEST_F(WorkbookTest, ATitleWithSeparatorsStaysInsideTheFolder)
{
    const QString path = save(QStringLiteral("../../x"), {patient("Anna", Json::array())});
    // The slashes in the title were replaced, so the file lands directly in Downloads and nothing
    // is made above it.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder()).absoluteFilePath());
    EXPECT_EQ(filesIn(folder()), QStringList{QStringLiteral(".._.._x.xlsx")});
    EXPECT_EQ(filesIn(QFileInfo(folder()).absolutePath()), QStringList{QStringLiteral("Downloads")});
}

// "Import Data" on the fields page.
class ImportData : public CataloguesTest {
protected:
    // Records the new category's id in categoryId, which addPatient needs, so this must come
    // before adding patients.
    DesktopManageFields *showFields(const char *title)
    {
        CategoryData category;
        category.id = categoryId = rest.addCategory(doctorId, title);
        category.title = QString::fromUtf8(title);
        return showPage(new DesktopManageFields(category));
    }

    void addPatient(const char *name, Json categoryData)
    {
        // A record joins the category through category_id, so categoryId must already be set.
        addRecord({{"name_of_patient", name}, {"category_id", categoryId}, {"category_data", std::move(categoryData)}});
    }

    // 0 until a category has been added.
    std::int64_t categoryId = 0;
};

TEST_F(ImportData, APressSavesTheWorkbookOnceAndSaysSo)
{
    CategoryData category;
    categoryId = rest.addCategory(doctorId, "Lab results");
    addPatient("Anna", entries({{12, "A+"}}));
    addPatient("Bob", entries({{15, 7}, {12, "B-"}}));
    category.id = categoryId;
    category.title = QStringLiteral("Lab results");
    auto *page = showPage(new DesktopManageFields(category));
    // Patients load asynchronously after the page shows; the export needs them loaded.
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->hasPatients(); }, 10000));
    EXPECT_EQ(page->downloadsDirectory(), downloads());

    QSignalSpy finished(page, &DesktopManageFields::exportFinished);
    LogCapture log;
    page->importButton()->click();
    EXPECT_TRUE(page->isExporting());
    // A second press while exporting starts nothing: exportFinished fires once, there is one
    // DOWNLOADING line and there is one file.
    page->importButton()->click();
    // An export says so as it starts, before it waits for the workbook.
    EXPECT_EQ(log.linesContaining(QStringLiteral("DOWNLOADING")).size(), 1);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("Successful: File saved in Downloads")});
    EXPECT_EQ(filesIn(downloads()), QStringList{QStringLiteral("Lab results.xlsx")});
    const auto book = readWorkbook(QDir(downloads()).filePath(QStringLiteral("Lab results.xlsx")));
    ASSERT_FALSE(book.is_null());
    EXPECT_EQ(cell(book, "G1").at("value"), "12");
    EXPECT_EQ(cell(book, "G3").at("value"), "B-");
    EXPECT_EQ(cell(book, "H3").at("value"), 7);
    // The export uses the patients already loaded: the list endpoint was called only once, by the
    // page.
    EXPECT_EQ(restCalls("list-patient-of-category/"), 1);
}

TEST_F(ImportData, AWorkbookThatCannotReachTheDiskIsReportedAndNotLeft)
{
    CategoryData category;
    category.id = categoryId = rest.addCategory(doctorId, "Lab results");
    category.title = QStringLiteral("Lab results");
    addPatient("Anna", entries({{12, "A+"}}));
    auto *page = showPage(new DesktopManageFields(category));
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->hasPatients(); }, 10000));
    QSignalSpy finished(page, &DesktopManageFields::exportFinished);
    // Only the folder's sync fails, after the workbook itself has been written.
    const SyncFaults faults(SyncFaults::folders);

    page->importButton()->click();

    ASSERT_TRUE(finished.wait(20000));
    const QStringList toasts = toastTexts();
    ASSERT_EQ(toasts.size(), 1) << toasts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(toasts.first().startsWith(QStringLiteral("Error: "))) << toasts.first().toStdString();
    EXPECT_TRUE(toasts.first().endsWith(QStringLiteral("Lab results.xlsx: Input/output error"))) << toasts.first().toStdString();
    // Even the fully written workbook is removed, and the toast carries the path and the reason.
    EXPECT_EQ(filesIn(downloads()), QStringList());
}

TEST_F(ImportData, APressThatCannotExportSaysWhy)
{
    // The first load waits, then fails.
    FakeFault heldFailure;
    // Only the first list request is held and then answered with 500; later requests succeed.
    heldFailure.pathPattern = ".*/list-patient-of-category/";
    heldFailure.nth = 1;
    heldFailure.hold = true;
    heldFailure.status = 500;
    heldFailure.body = R"({"message":"down"})";
    rest.addFault(heldFailure);
    LogCapture log;
    auto *page = showFields("Empty");
    // Waits until the request is held, so the press below happens while loading is still under
    // way.
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, 10000));
    page->importButton()->click();
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("Error: Patients are still loading")});

    // A press after the failure says so and loads again. The page logs the
    // failure as it takes it in.
    rest.releaseHeld();
    // The failure reaches the page asynchronously, so the test waits for the page's log line
    // before pressing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !log.linesContaining(QStringLiteral("Loading the category's patients failed:")).isEmpty(); },
        10000));
    // This press reports the failure and starts a new load, which succeeds because the hold
    // applies only to the first request.
    page->importButton()->click();
    EXPECT_TRUE(toastTexts().contains(
        QStringLiteral("Error: The patients of this category could not be loaded. Please try again.")));
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->hasPatients(); }, 10000));

    // Loaded, but the category has no patients.
    page->importButton()->click();
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("Error: This category has no patients to export.")));
    // Nothing is exported for an empty category: the downloads folder is never even created.
    EXPECT_FALSE(QFileInfo::exists(downloads()));
}

} // namespace
