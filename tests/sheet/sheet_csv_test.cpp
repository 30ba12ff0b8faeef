/*
 * Checks the sheet CSV format end to end: the writer's exact bytes and field escaping, the
 * reader's splitting of lines and records, header parsing and row padding, and the fallback sheet
 * built from a record's column list. Header fields are "name|kind", where kind is text or image.
 * Fields holding a comma, quote or line feed are quoted, with inner quotes doubled. Seeded random
 * sheets then check that each written sheet reads back as the writer's input after trimming and
 * padding. They also check that files an older writer made still parse exactly as a line-by-line
 * reader would.
 */
#include "model/sheet/sheet_csv.h"
#include "model/sheet/sheet_fallback.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace SheetCsv;

// Prints each item in quotes so failing comparisons show where blanks and empty fields differ.
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[';
    for (const QString &item : list)
        *out << '"' << item.toStdString() << "\" ";
    *out << ']';
}

SheetContent sheetOf(QList<ColumnConfig> columns, QList<QStringList> rows)
{
    return {std::move(columns), std::move(rows)};
}

const ColumnConfig nameColumn{QStringLiteral("Name"), ColumnType::text};
const ColumnConfig photoColumn{QStringLiteral("Photo"), ColumnType::image};

TEST(SheetCsvWriter, WritesTheExactBytes)
{
    struct Case {
        const char *name;
        SheetContent sheet;
        QString text;
    };
    // The header comes first, then the cells of each row joined by commas with one line feed per
    // row. A one-column row that is blank after trimming, such as "  " or "\r", is written as an
    // empty quoted field, because the reader drops blank lines and the row would lose its place.
    const Case cases[] = {
        {"two columns, an empty row as commas",
         sheetOf({nameColumn, photoColumn}, {{"Anna", "file:///p/a.jpg"}, {"", ""}}),
         "Name|text,Photo|image\nAnna,file:///p/a.jpg\n,\n"},
        {"quoting: comma, quote, line feed; spaces and CR left as they are",
         sheetOf({nameColumn, nameColumn, nameColumn},
                 {{"a,b", "say \"hi\"", "l1\nl2"}, {" pad ", "cr\r", "plain"}}),
         "Name|text,Name|text,Name|text\n\"a,b\",\"say \"\"hi\"\"\",\"l1\nl2\"\n pad ,cr\r,plain\n"},
        {"a name with a comma is quoted whole, kind included",
         sheetOf({{"Last, first", ColumnType::image}}, {{"x"}}), "\"Last, first|image\"\nx\n"},
        {"a blank row of one column keeps its place",
         sheetOf({nameColumn}, {{"a"}, {""}, {"  "}, {"\r"}, {"b"}}), "Name|text\na\n\"\"\n\"\"\n\"\"\nb\n"},
        {"an empty name", sheetOf({{"", ColumnType::text}}, {{"x"}}), "|text\nx\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(_generateCSV(c.sheet), c.text);
    }
}

TEST(SheetCsvWriter, EscapesOnlyWhatNeedsIt)
{
    // Only a comma, a quote or a line feed forces quoting, and each inner quote is doubled, so a
    // lone quote becomes four. Spaces, CR and "|" pass through unchanged, even though the reader
    // trims spaces.
    const std::pair<QString, QString> cases[] = {
        {"", ""},           {"plain", "plain"},         {"a,b", "\"a,b\""},       {"a\"b", "\"a\"\"b\""},
        {"\"", "\"\"\"\""}, {"l1\nl2", "\"l1\nl2\""}, {" sp ", " sp "},        {"cr\r", "cr\r"},
        {"x|image", "x|image"},
    };
    for (const auto &[text, field] : cases)
        EXPECT_EQ(_escapeCsv(text), field) << text.toStdString();
}

TEST(SheetCsvReader, ParsesOneLine)
{
    // Each field is trimmed of spaces, tabs and CR. A quote switches quoting on or off wherever it
    // appears and is itself dropped. In "a\"b\"c,d" the quotes enclose only b, so the comma splits
    // the line into "abc" and "d". In "ab\"c,d" the quote stays open and the comma is kept, giving
    // one field. An empty line is one empty field.
    const std::pair<QString, QStringList> cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {" a , b ", {"a", "b"}},
        {"a,", {"a", ""}},
        {"", {""}},
        {",,", {"", "", ""}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"  padded  \"", {"padded"}},
        // A quote toggles anywhere in a field and is dropped.
        {"ab\"c,d", {"abc,d"}},
        {"a\"b\"c,d", {"abc", "d"}},
        // Open at the end: the rest of the line is the field.
        {"\"open,x", {"open,x"}},
        {"a\r", {"a"}},
        {"\t x \t,y", {"x", "y"}},
    };
    for (const auto &[line, fields] : cases)
        EXPECT_EQ(_parseCSVLine(line), fields) << line.toStdString();
}

TEST(SheetCsvReader, SplitsTheTextIntoRecords)
{
    struct Case {
        const char *name;
        QString text;
        QList<QStringList> records;
    };
    // A record ends at a line feed, or at CRLF with the CR removed, but a lone CR stays in the
    // field. Blank lines and a leading byte-order mark are dropped, while a line holding "" is a
    // record of one empty field. A line feed inside closed quotes stays in the field. When a quote
    // never closes, the record ends at the next line feed and the rest is read line by line; so
    // "open\nmore" gives "open", and "more" starts a new record.
    const Case cases[] = {
        {"CRLF line ends", "H|text\r\nA\r\nB\r\n", {{"H|text"}, {"A"}, {"B"}}},
        {"a lone CR is no line end", "H|text\rA\nB\n", {{"H|text\rA"}, {"B"}}},
        {"blank lines are dropped", "H|text\n\n   \n\r\nA\n", {{"H|text"}, {"A"}}},
        {"no final line feed", "H|text\nA", {{"H|text"}, {"A"}}},
        {"a leading byte-order mark", QString(QChar(0xFEFF)) + "H|text\nA\n", {{"H|text"}, {"A"}}},
        {"an empty quoted field is a row", "H|text\n\"\"\nB\n", {{"H|text"}, {""}, {"B"}}},
        {"a line feed inside a quoted field", "H|text,I|text\n\"l1\nl2\",x\ny,z\n",
         {{"H|text", "I|text"}, {"l1\nl2", "x"}, {"y", "z"}}},
        {"a line feed inside a quoted name", "\"Two\nlines|text\"\na\n", {{"Two\nlines|text"}, {"a"}}},
        {"line feeds inside quotes after a comma", "A|text,B|text\nx,\"1\n2\n3\"\n", {{"A|text", "B|text"}, {"x", "1\n2\n3"}}},
        // Never closed: line by line, as older files always read.
        {"a quote open at the end", "H|text\n\"open\nB\nC\n", {{"H|text"}, {"open"}, {"B"}, {"C"}}},
        {"a quote open at the end after a cell of two lines", "H|text,I|text,J|text\n\"a\nb\",x,\"open\nmore\n",
         {{"H|text", "I|text", "J|text"}, {"a\nb", "x", "open"}, {"more"}}},
        {"a quote open at the very end", "H|text,I|text\n\"a\nb\",\"open", {{"H|text", "I|text"}, {"a\nb", "open"}}},
        // Opened inside a field: the line ends at the line feed.
        {"a quote opened inside a field", "H|text\nab\"c\nd\"\n", {{"H|text"}, {"abc"}, {"d"}}},
        {"nothing", "", {}},
        {"only blank lines", "\n \n\t\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(_parseCSV(c.text), c.records);
    }
}

TEST(SheetCsvReader, ReadsColumnsFromHeaderFields)
{
    // When the part after the last "|" is exactly "text" or "image", it is the kind and everything
    // before it is the name. Otherwise the name ends at the first "|", and the kind is image only
    // if the next part is exactly "image", with case and blanks counting. So "x|image|text" names
    // a text column "x|image", while "A|image|other" gives "A" as an image column.
    const std::pair<QString, ColumnConfig> cases[] = {
        {"Name|text", {"Name", ColumnType::text}},
        {"Photo|image", {"Photo", ColumnType::image}},
        {" Photo|image ", {"Photo", ColumnType::image}},
        // A name holding "|": the kind is what follows the last one.
        {"x|image|text", {"x|image", ColumnType::text}},
        {"a|b|image", {"a|b", ColumnType::image}},
        {"a||text", {"a|", ColumnType::text}},
        // Headers no writer of this system made.
        {"A|B", {"A", ColumnType::text}},
        {"A|image|other", {"A", ColumnType::image}},
        {"P|Image", {"P", ColumnType::text}},
        {"P| image", {"P", ColumnType::text}},
        {"NoBar", {"NoBar", ColumnType::text}},
        {"", {"", ColumnType::text}},
        {"|", {"", ColumnType::text}},
    };
    for (const auto &[field, column] : cases) {
        SCOPED_TRACE(field.toStdString());
        const ColumnConfig read = columnFromHeader(field);
        EXPECT_EQ(read.name, column.name);
        EXPECT_EQ(read.type, column.type);
    }
}

TEST(SheetCsvReader, ReadsASheetWithAtLeastTenRows)
{
    // With no data rows, ten empty rows of the header's width are made up.
    const std::optional<SheetContent> headerOnly = readSheet(u"Name|text,Photo|image\n");
    ASSERT_TRUE(headerOnly);
    EXPECT_EQ(headerOnly->columns, (QList<ColumnConfig>{nameColumn, photoColumn}));
    EXPECT_EQ(headerOnly->rows, QList<QStringList>(10, QStringList{"", ""}));

    // Extra fields are dropped, missing ones empty.
    const std::optional<SheetContent> ragged = readSheet(u"A|text,B|text\n1,2,3,4\n5\n");
    ASSERT_TRUE(ragged);
    // Rows wider than the header lose their extra fields and shorter rows are filled with empty
    // cells; padding still brings the count to ten.
    EXPECT_EQ(ragged->rows.mid(0, 3), (QList<QStringList>{{"1", "2"}, {"5", ""}, {"", ""}}));
    EXPECT_EQ(ragged->rows.size(), 10);

    QString many = QStringLiteral("A|text\n");
    for (int i = 0; i < 25; ++i)
        many += QString::number(i) + u'\n';
    // Padding only adds rows, so 25 rows stay 25. A second argument of 0 lowers the minimum, so a
    // single data row is left alone.
    EXPECT_EQ(readSheet(many)->rows.size(), 25);
    EXPECT_EQ(readSheet(many, 0)->rows.size(), 25);
    EXPECT_EQ(readSheet(u"A|text\nx\n", 0)->rows.size(), 1);

    // Text with no record at all, not even a header, is no sheet.
    EXPECT_FALSE(readSheet(u""));
    EXPECT_FALSE(readSheet(u"\n  \n"));
}

TEST(SheetCsvReader, CopesWithHugeLinesAndCells)
{
    // 16,000 columns.
    SheetContent wide;
    // 16,000 columns of alternating kinds, over ten rows, must survive a write and a read
    // unchanged.
    for (int i = 0; i < 16000; ++i)
        wide.columns.append({QStringLiteral("C%1").arg(i), i % 2 ? ColumnType::image : ColumnType::text});
    QStringList row;
    for (int i = 0; i < 16000; ++i)
        row.append(QString::number(i));
    wide.rows = QList<QStringList>(10, row);
    EXPECT_EQ(readSheet(_generateCSV(wide)), wide);

    // A cell of 1 MB full of commas, quotes and line feeds.
    QString big;
    // 131,072 copies of an 8-character piece make 1 MB of text that needs quoting. Only the
    // trailing blank is lost, since the reader trims cells.
    for (int i = 0; i < (1 << 20) / 8; ++i)
        big += QStringLiteral("a,\"b\"\nc ");
    QList<QStringList> bigRows(10, {"", "x"});
    bigRows[0][0] = big;
    const SheetContent bigCell = sheetOf({nameColumn, photoColumn}, bigRows);
    const std::optional<SheetContent> read = readSheet(_generateCSV(bigCell));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows[0][0], big.trimmed());
    EXPECT_EQ(read->rows[9][1], QStringLiteral("x"));

    // A quote that never closes before 65,536 lines: line by line.
    const QString lines = QStringLiteral("x\n").repeated(1 << 16);
    // The quote at the start of the first data row never closes, so each of the 65,536 lines
    // becomes its own row with the quote dropped.
    const std::optional<SheetContent> openRead = readSheet(QStringLiteral("A|text\n\"") + lines, 0);
    ASSERT_TRUE(openRead);
    EXPECT_EQ(openRead->rows.size(), 1 << 16);
    EXPECT_EQ(openRead->rows.front().front(), QStringLiteral("x"));
}

// Random texts of the characters the format treats specially.
class SheetGenerator {
public:
    // A fixed seed gives the same sequence on every run, so a failing seed can be replayed.
    explicit SheetGenerator(unsigned seed)
        : m_random(seed)
    {
    }

    QString text(bool lineFeeds, int maxLength = 12)
    {
        // The line feed comes last, so it can be left out.
        static const QStringList pieces{"a", "b", "Z", " ", ",", "\"", "|", "é", "\t", "\r", "text", "image", "😀", "\n"};
        const int length = pick(0, maxLength);
        QString out;
        // With line feeds the top index is the last piece; without them it is the one before, so
        // "\n" is never picked when lineFeeds is false.
        for (int i = 0; i < length; ++i)
            out += pieces[pick(0, int(pieces.size()) - (lineFeeds ? 1 : 2))];
        return out;
    }

    // Names as the column dialogs make them: without outer blanks.
    QString name(bool lineFeeds, bool bars)
    {
        // Trimming matches the reader, which trims names. Bars are removed only when the caller
        // asks, as the older-format test does.
        QString out = text(lineFeeds).trimmed();
        if (!bars)
            out.remove(u'|');
        return out;
    }

    SheetContent sheet(bool lineFeeds, bool bars)
    {
        SheetContent sheet;
        // One sheet in four has exactly one column, the case where blank rows need the quoted
        // empty field; the others have one to seven columns.
        const int columns = pick(0, 3) == 0 ? 1 : pick(1, 7);
        for (int c = 0; c < columns; ++c)
            sheet.columns.append({name(lineFeeds, bars), pick(0, 1) ? ColumnType::image : ColumnType::text});
        const int rows = pick(1, 30);
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            // One cell in five is a null QString, which must write and read back like an empty
            // one.
            for (int c = 0; c < columns; ++c)
                row.append(pick(0, 4) == 0 ? QString() : text(lineFeeds));
            sheet.rows.append(row);
        }
        return sheet;
    }

    // Both bounds are inclusive, so pick(0, 4) has five outcomes.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

// What a sheet reads back as: cells and names trimmed, at least ten rows.
SheetContent asRead(SheetContent sheet)
{
    for (ColumnConfig &column : sheet.columns)
        column.name = column.name.trimmed();
    for (QStringList &row : sheet.rows) {
        for (QString &cell : row)
            cell = cell.trimmed();
    }
    // Pads with rows as wide as the column list, as readSheet does when the sheet has fewer than
    // minimumRows rows.
    while (sheet.rows.size() < minimumRows)
        sheet.rows.append(QStringList(sheet.columns.size(), QString()));
    return sheet;
}

TEST(SheetCsvRoundTrip, EverySheetTheWriterProducesReadsBack)
{
    // A thousand seeds are run with line feeds and bars allowed; a failure names the seed and
    // prints the text that was written.
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        SheetGenerator generate(seed);
        const SheetContent sheet = generate.sheet(true, true);
        const QString text = _generateCSV(sheet);
        const std::optional<SheetContent> read = readSheet(text);
        ASSERT_TRUE(read) << "seed " << seed;
        ASSERT_EQ(*read, asRead(sheet)) << "seed " << seed << "\n" << text.toStdString();
    }
}

// The reader as older files were always read: split at every line feed,
// drop blank lines, first "|" ends the name.
QList<QStringList> lineByLine(const QString &text)
{
    QList<QStringList> records;
    // Lines that are blank after trimming are dropped before parsing, and each remaining line is
    // parsed on its own.
    for (const QString &line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            records.append(_parseCSVLine(line));
    }
    return records;
}

// The older writer: an empty one-column row as an empty line.
QString olderWriter(const SheetContent &sheet)
{
    // One pass cannot replace two empty rows in a row, because they share the line feed between
    // them. "H\n\"\"\n\"\"\n" becomes "H\n\n\"\"\n", and only the second pass gives "H\n\n\n".
    // After the first pass no two remaining matches touch, so two passes are enough.
    QString text = _generateCSV(sheet);
    return text.replace(QStringLiteral("\n\"\"\n"), QStringLiteral("\n\n")).replace(QStringLiteral("\n\"\"\n"), QStringLiteral("\n\n"));
}

TEST(SheetCsvRoundTrip, FilesOfTheOlderWriterReadAsTheyAlwaysDid)
{
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        SheetGenerator generate(seed);
        // No line feed in any text and no "|" in names: what it could write.
        const QString text = olderWriter(generate.sheet(false, false));
        // The older writer's text must split into the same records under both readers.
        const QList<QStringList> expected = lineByLine(text);
        ASSERT_EQ(_parseCSV(text), expected) << "seed " << seed << "\n" << text.toStdString();
        const std::optional<SheetContent> read = readSheet(text);
        ASSERT_TRUE(read);
        // The header is the first record. The name is what comes before the first "|", and the
        // kind is image only if the part after it is exactly "image".
        for (qsizetype i = 0; i < expected.front().size(); ++i) {
            const QString field = expected.front()[i];
            const QString name = field.section(u'|', 0, 0);
            ASSERT_EQ(read->columns[i].name, name) << "seed " << seed;
            ASSERT_EQ(read->columns[i].type, field.section(u'|', 1, 1) == u"image" ? ColumnType::image : ColumnType::text);
        }
    }
}

TEST(SheetFallback, BuildsTheSheetFromTheRecordsColumnList)
{
    using json = nlohmann::ordered_json;
    struct Case {
        const char *name;
        std::optional<json> categoryData;
        QList<ColumnConfig> columns;
    };
    // Absent, empty or non-array data gives one text column, "Column 1". Otherwise each entry
    // yields a column named by its "text" when that is a string, or "Column" when it is not, and
    // the column is an image column only when its type is exactly "image".
    const Case cases[] = {
        {"no list", std::nullopt, {{"Column 1", ColumnType::text}}},
        {"an empty list", json::array(), {{"Column 1", ColumnType::text}}},
        {"not a list", json{{"text", "A"}}, {{"Column 1", ColumnType::text}}},
        {"maps", json::parse(R"([{"id":0,"text":"Name"},{"id":2,"text":"Photo","type":"image"}])"),
         {{"Name", ColumnType::text}, {"Photo", ColumnType::image}}},
        {"a map without text, a text that is not text, a kind written Image",
         json::parse(R"([{"id":0},{"text":5},{"text":"P","type":"Image"}])"),
         {{"Column", ColumnType::text}, {"Column", ColumnType::text}, {"P", ColumnType::text}}},
        {"entries that are not maps", json::parse(R"(["A", 3, null])"),
         {{"Column", ColumnType::text}, {"Column", ColumnType::text}, {"Column", ColumnType::text}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SheetContent sheet = fallbackSheet(c.categoryData);
        EXPECT_EQ(sheet.columns, c.columns);
        // Each fallback sheet has ten empty rows as wide as its column list.
        EXPECT_EQ(sheet.rows, QList<QStringList>(10, QStringList(c.columns.size(), QString())));
    }
}

} // namespace
