/*
 * Checks the rules that turn patient records into export rows and sheets, and the rule that turns
 * a category title into a file name. Each record is parsed with
 * ListPatientsResponseDatum::fromJson and given to patientRow or CategorySheet. Every resulting
 * cell is rendered by shown into a tagged string, so a mismatch prints readable text. Record
 * variants start from one full record, and with() sets, nulls or removes one key of it. The
 * file-name cases also check that each result stays within 255 UTF-8 bytes, holds no slash and is
 * neither "." nor "..".
 */
#include "support/qstring_printer.h"

#include "services/export/category_export_rows.h"
#include "services/export/category_sheet.h"
#include "services/export/export_file_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Json = nlohmann::ordered_json;
using namespace CategoryExport;

// Goes through fromJson, so every case also covers how missing or odd-typed fields of the record
// are read.
ListPatientsResponseDatum patient(const Json &json)
{
    return ListPatientsResponseDatum::fromJson(json);
}

// A cell as text for comparisons: "" none, "t:<text>", "n:<number>".
std::string shown(const CellValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return "t:" + text->toStdString();
    // With 'g' and 17 significant digits, no trailing zeros are printed, so 120 shows as "n:120"
    // and 37.5 as "n:37.5".
    if (const auto *number = std::get_if<double>(&value))
        return "n:" + QString::number(*number, 'g', 17).toStdString();
    // A value that holds neither a QString nor a double shows as "", the same string the cases use
    // for an empty cell.
    return "";
}

// One record with the fixed cells it must give, in column order, and the (id, shown value) pairs
// its category values must give, in order.
struct RowCase {
    const char *name;
    Json record;
    std::vector<std::string> fixed;
    std::vector<std::pair<std::string, std::string>> category;
};

// gtest prints a parameter through this, so a failing case is named instead of dumped as bytes.
void PrintTo(const RowCase &c, std::ostream *out)
{
    *out << c.name;
}

class PatientRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(PatientRowTest, BuildsTheCells)
{
    const RowCase &c = GetParam();
    const PatientRow row = patientRow(patient(c.record));
    std::vector<std::string> fixed;
    for (const CellValue &value : row.fixed)
        fixed.push_back(shown(value));
    EXPECT_EQ(fixed, c.fixed);
    std::vector<std::pair<std::string, std::string>> category;
    // Ids are compared as text, so a numeric id 12 and a string id "bp" both come out as plain
    // strings.
    for (const CategoryValue &value : row.categoryValues)
        category.emplace_back(value.id.toStdString(), shown(value.value));
    EXPECT_EQ(category, c.category);
}

// Every case changes one key of this record. The fixed cells come out as name, phone, sex, disease
// title, registration date and age.
const Json full = {{"name_of_patient", "Anna"}, {"phone_of_patient", "0151"}, {"sex", "F"},
                   {"disease", {{"id", 4}, {"title", "Asthma"}}}, {"date_of_registration", "5/3/2024"},
                   {"age", 35}, {"category_data", Json::array({{{"id", 12}, {"text", "A+"}}})}};

// Takes the record by value, so the shared `full` is never changed. A discarded value removes the
// key, while nullptr stores a JSON null, which is a different case ("noDisease").
Json with(Json record, const char *key, Json value)
{
    if (value.is_discarded())
        record.erase(key);
    else
        record[key] = std::move(value);
    return record;
}

// A discarded value is never part of a parsed document, so with() can read it as "remove this
// key".
const Json absent = Json(Json::value_t::discarded);
// The phone "0151" stays text with its leading zero, while the age is a number cell.
const std::vector<std::string> annaFixed{"t:Anna", "t:0151", "t:F", "t:Asthma", "t:5/3/2024", "n:35"};

// Only an array of objects gives category values; an object, string, null or missing category_data
// gives none while the fixed cells stay. A disease gives only its title, so a null or title-less
// disease leaves that cell empty. Each instantiation is named after RowCase::name, which must
// therefore be a unique valid test name.
INSTANTIATE_TEST_SUITE_P(
    Rows, PatientRowTest,
    ::testing::Values(
        RowCase{"full", full, annaFixed, {{"12", "t:A+"}}},
        RowCase{"noAge", with(full, "age", absent), {"t:Anna", "t:0151", "t:F", "t:Asthma", "t:5/3/2024", ""},
                {{"12", "t:A+"}}},
        RowCase{"noDisease", with(full, "disease", nullptr), {"t:Anna", "t:0151", "t:F", "", "t:5/3/2024", "n:35"},
                {{"12", "t:A+"}}},
        RowCase{"diseaseWithoutTitle", with(full, "disease", {{"id", 4}}),
                {"t:Anna", "t:0151", "t:F", "", "t:5/3/2024", "n:35"}, {{"12", "t:A+"}}},
        RowCase{"categoryDataAbsent", with(full, "category_data", absent), annaFixed, {}},
        RowCase{"categoryDataAnObject", with(full, "category_data", {{"id", 12}, {"text", "A+"}}), annaFixed, {}},
        RowCase{"categoryDataAString", with(full, "category_data", "12:A+"), annaFixed, {}},
        RowCase{"categoryDataNull", with(full, "category_data", nullptr), annaFixed, {}},
        // Numbers stay numbers, texts stay texts, other values their JSON.
        RowCase{"valueKinds",
                with(full, "category_data",
                     Json::array({{{"id", 1}, {"text", "0123"}},
                                  {{"id", "bp"}, {"text", 120}},
                                  {{"id", 3}, {"text", 37.5}},
                                  {{"id", 4}, {"text", true}},
                                  {{"id", 5}, {"text", {{"a", 1}}}},
                                  {{"id", 6}, {"text", nullptr}},
                                  {{"id", 7}},
                                  {{"id", 8}, {"text", "=SUM(A1)"}}})),
                annaFixed,
                {{"1", "t:0123"}, {"bp", "n:120"}, {"3", "n:37.5"}, {"4", "t:true"}, {"5", "t:{\"a\":1}"},
                 {"6", ""}, {"7", ""}, {"8", "t:=SUM(A1)"}}},
        // Entries that are not objects or have no usable id have no heading.
        RowCase{"entriesWithoutId",
                with(full, "category_data",
                     Json::array({5, "x", {{"text", "lost"}}, {{"id", nullptr}, {"text", "n"}},
                                  {{"id", true}, {"text", "b"}}, {{"id", 9}, {"text", "kept"}}})),
                annaFixed, {{"9", "t:kept"}}},
        RowCase{"emptyRecord", Json::object(), {"", "", "", "", "", ""}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Gives (column, shown value) pairs of one sheet row, with columns 0 to 5 for the fixed fields and
// category columns from 6. A row lists only filled cells: the patient without an age has no
// column-5 entry at all.
std::vector<std::pair<int, std::string>> cellsOf(const CategorySheet &sheet, int index)
{
    std::vector<std::pair<int, std::string>> cells;
    for (const CategorySheet::Cell &cell : sheet.row(index))
        cells.emplace_back(cell.column, shown(cell.value));
    return cells;
}

// Values go under the heading of their id, whatever order or number of
// entries a patient has.
TEST(CategorySheetTest, ColumnsAreTheUnionOfIdsInFirstSeenOrder)
{
    const Json first = with(full, "category_data",
                            Json::array({{{"id", 12}, {"text", "A+"}}, {{"id", 15}, {"text", 80}}}));
    const Json shuffled = with(full, "category_data",
                               Json::array({{{"id", 15}, {"text", 95}}, {{"id", 20}, {"text", "new"}},
                                            {{"id", 12}, {"text", "0-"}}}));
    const Json fewer = with(full, "category_data", Json::array({{{"id", 20}, {"text", "only"}}}));
    const Json twice = with(full, "category_data",
                            Json::array({{{"id", 12}, {"text", "x"}}, {{"id", 12}, {"text", "y"}}}));
    // Headings grow as ids are first seen across patients in this order: 12 and 15 come from the
    // first patient, and 20 from the second.
    const CategorySheet sheet({patient(first), patient(shuffled), patient(fewer), patient(with(full, "age", absent)),
                               patient(twice)});

    // The last patient's second entry with id 12 opens a column of its own, a second "12" at index
    // 9, instead of overwriting column 6.
    EXPECT_EQ(sheet.headings(), (QStringList{"Patient Name", "Mobile Number", "Gender", "Disease",
                                             "Date Of Registration", "Age", "12", "15", "20", "12"}));
    using Cells = std::vector<std::pair<int, std::string>>;
    const Cells fixedCells{{0, "t:Anna"}, {1, "t:0151"}, {2, "t:F"}, {3, "t:Asthma"}, {4, "t:5/3/2024"}, {5, "n:35"}};
    auto plus = [&](Cells extra) {
        Cells cells = fixedCells;
        cells.insert(cells.end(), extra.begin(), extra.end());
        return cells;
    };
    EXPECT_EQ(cellsOf(sheet, 0), plus({{6, "t:A+"}, {7, "n:80"}}));
    // The shuffled patient's values land under their headings, not in entry order: 0- goes to
    // column 6 and 95 to column 7.
    EXPECT_EQ(cellsOf(sheet, 1), plus({{6, "t:0-"}, {7, "n:95"}, {8, "t:new"}}));
    EXPECT_EQ(cellsOf(sheet, 2), plus({{8, "t:only"}}));
    Cells noAge = plus({{6, "t:A+"}});
    // begin() + 5 is the age cell (column 5), which this patient lacks.
    noAge.erase(noAge.begin() + 5);
    EXPECT_EQ(cellsOf(sheet, 3), noAge);
    // x takes the first "12" column (6) and y the second (9); columns 7 and 8 stay empty for this
    // patient.
    EXPECT_EQ(cellsOf(sheet, 4), plus({{6, "t:x"}, {9, "t:y"}}));
}

TEST(CategorySheetTest, PatientsWithoutCategoryValuesGiveTheFixedHeadingsOnly)
{
    const CategorySheet sheet({patient(with(full, "category_data", absent))});
    // With no category ids there are no extra columns, yet the patient still counts as a row.
    EXPECT_EQ(sheet.headings(), fixedHeadings());
    EXPECT_EQ(sheet.patientCount(), 1);
}

struct FileNameCase {
    const char *name;
    QString title;
    QString expected;
};

void PrintTo(const FileNameCase &c, std::ostream *out)
{
    *out << c.name;
}

class ExportFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ExportFileNameTest, StaysOnePlainName)
{
    const FileNameCase &c = GetParam();
    const QString name = exportFileName(c.title);
    EXPECT_EQ(name, c.expected);
    // 255 bytes is the usual limit for a single name on Linux file systems, so the name must fit
    // whatever the title.
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
    EXPECT_NE(name, QStringLiteral("."));
    EXPECT_NE(name, QStringLiteral(".."));
}

// Separators and control characters become "_", and blank titles fall back to "Category". Long
// titles are cut to 250 bytes so that ".xlsx" still fits in 255: 250 x's plus 5 gives 255. ".."
// becomes "...xlsx", which is neither "." nor "..". In the last case, 249 x's plus "e" plus a
// two-byte mark come to 252 bytes, over 250, so the whole cluster goes rather than leaving a bare
// "e".
INSTANTIATE_TEST_SUITE_P(
    Titles, ExportFileNameTest,
    ::testing::Values(FileNameCase{"plain", QStringLiteral("Cardio"), QStringLiteral("Cardio.xlsx")},
                      FileNameCase{"parentSegments", QStringLiteral("../../x"), QStringLiteral(".._.._x.xlsx")},
                      FileNameCase{"dotDot", QStringLiteral(".."), QStringLiteral("...xlsx")},
                      FileNameCase{"empty", QString(), QStringLiteral("Category.xlsx")},
                      FileNameCase{"blank", QStringLiteral("   "), QStringLiteral("Category.xlsx")},
                      FileNameCase{"nulAndNewline", QStringLiteral("a") + QChar(0) + QStringLiteral("b\nc"),
                               QStringLiteral("a_b_c.xlsx")},
                      FileNameCase{"threeHundredLetters", QString(300, QLatin1Char('x')),
                               QString(250, QLatin1Char('x')) + QStringLiteral(".xlsx")},
                      // Two bytes each: 125 fit in 250 bytes, none is cut in half.
                      FileNameCase{"threeHundredAccents", QString(300, QChar(0xE9)),
                               QString(125, QChar(0xE9)) + QStringLiteral(".xlsx")},
                      // A letter with its combining mark is kept or dropped whole.
                      FileNameCase{"graphemesStayWhole",
                               QString(249, QLatin1Char('x')) + QStringLiteral("e\u0301"),
                               QString(249, QLatin1Char('x')) + QStringLiteral(".xlsx")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
