/*
 * Checks three parts of duplicating a sheet: the rule that accepts a title for the copy, the CSV
 * text built from a sheet's columns and rows, and the add-patients request that registers the
 * copy. Titles are compared with the source's after trimming but with letter case kept. Names that
 * cannot be a folder expect RecordName's own problem text rather than a fixed message. The CSV
 * cases pin down that only trailing blank rows are dropped and that cells are quoted the way the
 * editor writes them.
 */
#include "controller/sheet_duplicate.h"
#include "model/record/record_name.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using namespace SheetDuplicate;

const ColumnConfig nameTextColumn{QStringLiteral("Name"), ColumnType::text};
const ColumnConfig photoImageColumn{QStringLiteral("Photo"), ColumnType::image};

TEST(SheetDuplicateTitle, AcceptsOnlyAUsableTitleOtherThanTheSourcesOwn)
{
    struct Case {
        const char *typed;
        const char *source;
        std::optional<QString> problem;
    };
    // The expected text for ".." comes from RecordName itself. The assert makes sure it is a real
    // message, so the unsafe cases below cannot pass by matching an empty string.
    const QString unsafe = RecordName(QStringLiteral("..")).problem();
    ASSERT_FALSE(unsafe.isEmpty());
    const Case cases[] = {
        {"Doses Copy", "Doses", std::nullopt},
        {"", "Doses", titleMissing},
        {"   ", "Doses", titleMissing},
        {"Doses", "Doses", sameTitle},
        {"  Doses  ", "Doses", sameTitle},
        {"Doses", " Doses ", sameTitle},
        // Letter case counts.
        {"doses", "Doses", std::nullopt},
        {"A&B Sheet", "Doses", std::nullopt},
        // Names that could not be one folder of the doctor's.
        {"..", "Doses", unsafe},
        {".", "Doses", RecordName(QStringLiteral(".")).problem()},
        {"Doses/2", "Doses", RecordName(QStringLiteral("Doses/2")).problem()},
        {"Doses\\2", "Doses", RecordName(QStringLiteral("Doses\\2")).problem()},
    };
    // Each case trims nothing itself: typed and source text go to titleProblem exactly as listed,
    // surrounding blanks included.
    for (const Case &c : cases) {
        const std::optional<QString> problem =
            titleProblem(QString::fromUtf8(c.typed), QString::fromUtf8(c.source));
        EXPECT_EQ(problem, c.problem) << c.typed << " from " << c.source;
        // A refusal must carry readable text, not merely a present optional.
        if (c.problem) {
            EXPECT_FALSE(c.problem->isEmpty()) << c.typed;
        }
    }
}

TEST(SheetDuplicateRows, DropsOnlyTheBlankRowsAtTheEnd)
{
    struct Case {
        const char *name;
        QList<ColumnConfig> columns;
        QList<QStringList> rows;
        bool includeData;
        QString file;
    };
    // In the expected files the header is name|kind pairs joined by commas, and every kept row is
    // one line ending in a newline. A row of only spaces or tabs counts as blank, but only when no
    // filled row follows it.
    const Case cases[] = {
        {"trailing blank and space-only rows dropped, inner blank rows kept",
         {nameTextColumn, photoImageColumn},
         {{"Anna", "file:///p/a.jpg"}, {"", ""}, {" ", "\t"}, {"Ben", ""}, {"", ""}, {"  ", " "}},
         true,
         "Name|text,Photo|image\nAnna,file:///p/a.jpg\n,\n ,\t\nBen,\n"},
        {"every row blank: the header alone",
         {nameTextColumn, photoImageColumn},
         {{"", ""}, {" ", ""}},
         true,
         "Name|text,Photo|image\n"},
        {"structure only: the header alone",
         {nameTextColumn, photoImageColumn},
         {{"Anna", "x"}},
         false,
         "Name|text,Photo|image\n"},
        {"one column: an inner blank row keeps its place",
         {nameTextColumn},
         {{"Anna"}, {""}, {"Ben"}, {""}},
         true,
         "Name|text\nAnna\n\"\"\nBen\n"},
        {"names keep their blanks in the header; cells written as the editor does",
         {{QStringLiteral(" Dose "), ColumnType::text}, {QStringLiteral("a,b"), ColumnType::image}},
         {{" 5 mg ", "say \"hi\""}},
         true,
         " Dose |text,\"a,b|image\"\n 5 mg ,\"say \"\"hi\"\"\"\n"},
    };
    for (const Case &c : cases) {
        const SheetContent sheet{c.columns, c.rows};
        // Without data the header alone is written, whatever rows the sheet holds.
        EXPECT_EQ(_buildDuplicateCsv(sheet, c.includeData), c.file) << c.name;
    }
    // The last row holds only a space, so it counts as blank and goes. The leading empty row stays
    // because a filled row follows it.
    const SheetContent inner{{nameTextColumn, photoImageColumn}, {{"", ""}, {"Anna", ""}, {"", " "}}};
    // Kept rows come back as they were, not trimmed or rewritten.
    EXPECT_EQ(_collectRowsForDuplicate(inner, true), (QList<QStringList>{{"", ""}, {"Anna", ""}}));
    // Structure only yields no rows at all, even though the second row has text.
    EXPECT_TRUE(_collectRowsForDuplicate(inner, false).isEmpty());
}

TEST(SheetDuplicateRequest, SendsTheCopysRecordWithItsColumnsAndKinds)
{
    const QList<ColumnConfig> columns{{QStringLiteral("  Name "), ColumnType::text},
                                      {QStringLiteral("Photo"), ColumnType::image},
                                      {QString(), ColumnType::text}};
    // Expected below: the title trimmed and the date as day/month/year without padding (5/3/2025).
    // The avatar address is the base plus /api/?name= and the percent-encoded title ("&" as %26,
    // space as %20). The folder is the doctor id and the title joined by a slash.
    const AddPatientsRequest request = addRequest(RecordName(QStringLiteral(" A&B Sheet ")), 42, columns,
                                                  QDate(2025, 3, 5), QStringLiteral("https://avatars.example"));
    // Column ids are their positions, column names are trimmed, and an empty name is sent as ""
    // with its kind kept.
    const Json expected = {
        {"doctor_id", 42},
        {"name_of_patient", "A&B Sheet"},
        {"date_of_registration", "5/3/2025"},
        {"avatar_url", "https://avatars.example/api/?name=A%26B%20Sheet"},
        {"folder_id", "42/A&B Sheet"},
        {"useCase", "excel"},
        {"category_data", Json::array({{{"id", 0}, {"text", "Name"}, {"type", "text"}},
                                       {{"id", 1}, {"text", "Photo"}, {"type", "image"}},
                                       {{"id", 2}, {"text", ""}, {"type", "text"}}})},
    };
    Json sent = request.toJson();
    // The key order is the request model's; the keys and values are what
    // count.
    EXPECT_EQ(Json::parse(sent.dump()).size(), expected.size()) << sent.dump();
    // A key the request lacks reads as null here, so it fails against its expected value instead
    // of being skipped.
    for (const auto &[key, value] : expected.items())
        EXPECT_EQ(sent.value(key, Json()), value) << key;
}

} // namespace
