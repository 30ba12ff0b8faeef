/*
 * Turns a SheetContent into CSV text and back again. Writing emits a header record of name|kind
 * fields and then one record per row. A field is quoted only when it holds a comma, quote or line
 * feed, and inner quotes are doubled. Reading drops a leading byte order mark, splits the text
 * into records with recordEnd, splits each record into trimmed fields with _parseCSVLine and skips
 * blank records. readSheet then takes the first record as the columns and fits every later row to
 * that count.
 */
#include "model/sheet/sheet_csv.h"

#include <algorithm>

namespace {

constexpr QChar quote = u'"';
constexpr QChar comma = u',';
constexpr QChar lineFeed = u'\n';
constexpr QChar byteOrderMark = QChar(0xFEFF);

bool needsQuotes(QStringView text)
{
    for (const QChar c : text) {
        if (c == comma || c == quote || c == lineFeed)
            return true;
    }
    return false;
}

void appendEscaped(QString &out, QStringView text)
{
    if (!needsQuotes(text)) {
        out.append(text);
        return;
    }
    out.append(quote);
    qsizetype from = 0;
    // Each quote is copied with a second one after it, so a"b becomes "a""b" inside the outer
    // quotes.
    for (qsizetype at = text.indexOf(quote); at >= 0; at = text.indexOf(quote, from)) {
        out.append(text.mid(from, at + 1 - from));
        out.append(quote);
        from = at + 1;
    }
    out.append(text.mid(from));
    out.append(quote);
}

QString kindWord(ColumnType type)
{
    return type == ColumnType::image ? QStringLiteral("image") : QStringLiteral("text");
}

// Where the record starting at `start` ends (at its line feed, or the end of
// the text). A line feed inside a quoted stretch that opened at a field's
// start belongs to the record; when such a stretch never closes, the record
// ends at the first line feed inside it, as every line did in older files.
qsizetype recordEnd(QStringView text, qsizetype start)
{
    const qsizetype size = text.size();
    bool quoted = false;
    bool openedAtFieldStart = false;
    qsizetype lineFeedInStretch = -1;
    bool atFieldStart = true;
    for (qsizetype i = start; i < size; ++i) {
        const QChar c = text[i];
        if (c == quote) {
            // Inside quotes a doubled quote stands for one literal quote, so its partner is
            // skipped without leaving the stretch.
            if (quoted && i + 1 < size && text[i + 1] == quote) {
                ++i;
            } else {
                quoted = !quoted;
                if (quoted) {
                    openedAtFieldStart = atFieldStart;
                    lineFeedInStretch = -1;
                }
            }
            atFieldStart = false;
            continue;
        }
        if (c == lineFeed) {
            // A line feed ends the record unless a stretch that opened at a field start is still
            // open; a quote in mid-field, as in ab"c, does not protect it.
            if (!(quoted && openedAtFieldStart))
                return i;
            if (lineFeedInStretch < 0)
                lineFeedInStretch = i;
        }
        atFieldStart = c == comma && !quoted;
    }
    // Example: "abc\nxyz never closes, so from start 0 the record ends at index 4, its first line
    // feed.
    return quoted && lineFeedInStretch >= 0 ? lineFeedInStretch : size;
}

} // namespace

namespace SheetCsv {

QString _escapeCsv(QStringView text)
{
    QString out;
    appendEscaped(out, text);
    return out;
}

QString _generateCSV(const SheetContent &sheet)
{
    // Size guess: each header name plus 8 for the bar, kind word and separator, each cell plus its
    // comma, and each row plus its line feed; one sixteenth more leaves room for quoting.
    qsizetype estimate = 0;
    for (const ColumnConfig &column : sheet.columns)
        estimate += column.name.size() + 8;
    for (const QStringList &row : sheet.rows) {
        for (const QString &cell : row)
            estimate += cell.size() + 1;
        estimate += 1;
    }
    QString out;
    out.reserve(estimate + estimate / 16);

    for (qsizetype i = 0; i < sheet.columns.size(); ++i) {
        if (i > 0)
            out.append(comma);
        const ColumnConfig &column = sheet.columns[i];
        // Name and kind are escaped as one field, so a comma in the name quotes the whole
        // name|kind text.
        appendEscaped(out, QString(column.name + u'|' + kindWord(column.type)));
    }
    out.append(lineFeed);

    const bool oneColumn = sheet.columns.size() == 1;
    for (const QStringList &row : sheet.rows) {
        // A blank line is skipped on reading, so an empty one-column row
        // keeps its place as an empty quoted field.
        if (oneColumn && !row.isEmpty() && QStringView(row.front()).trimmed().isEmpty()
            && !needsQuotes(row.front())) {
            out.append(QStringLiteral("\"\""));
            out.append(lineFeed);
            continue;
        }
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                out.append(comma);
            appendEscaped(out, row[i]);
        }
        out.append(lineFeed);
    }
    return out;
}

QList<QStringList> _parseCSV(QStringView text)
{
    // The byte order mark is dropped so that it does not become part of the first header name.
    if (text.startsWith(byteOrderMark))
        text = text.mid(1);
    QList<QStringList> records;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = recordEnd(text, start);
        const QStringView record = text.mid(start, end - start);
        // Records holding only whitespace, such as empty lines, are skipped and produce no row.
        if (!record.trimmed().isEmpty())
            records.append(_parseCSVLine(record));
        // Steps past the line feed; at the end of the text end equals size, so start passes it and
        // the loop stops.
        start = end + 1;
    }
    return records;
}

QStringList _parseCSVLine(QStringView line)
{
    QStringList fields;
    const qsizetype size = line.size();
    qsizetype fieldStart = 0;
    // Once a field holds a quote its text is built in buffer, taking the
    // stretches between quotes whole; runStart is where the next one starts.
    QString buffer;
    bool buffered = false;
    qsizetype runStart = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = line[i];
        // A quoted field also keeps the text outside its quotes: ab"c,d"e gives the single field
        // abc,de.
        if (c == quote) {
            if (buffered)
                buffer.append(line.mid(runStart, i - runStart));
            else
                buffer = line.mid(fieldStart, i - fieldStart).toString();
            buffered = true;
            if (quoted && i + 1 < size && line[i + 1] == quote) {
                buffer.append(quote);
                ++i;
            } else {
                quoted = !quoted;
            }
            runStart = i + 1;
            continue;
        }
        if (c == comma && !quoted) {
            if (buffered) {
                buffer.append(line.mid(runStart, i - runStart));
                // Every field is trimmed after unquoting, so " a " reads as a, and the trailing
                // carriage return of a CRLF line is dropped.
                fields.append(buffer.trimmed());
                buffer.clear();
                buffered = false;
            } else {
                fields.append(line.mid(fieldStart, i - fieldStart).trimmed().toString());
            }
            fieldStart = i + 1;
        }
    }
    if (buffered) {
        buffer.append(line.mid(runStart));
        fields.append(buffer.trimmed());
    } else {
        // The last field is taken after the loop, so an empty record gives one empty field and a
        // trailing comma gives a final empty field.
        fields.append(line.mid(fieldStart).trimmed().toString());
    }
    return fields;
}

ColumnConfig columnFromHeader(QStringView field)
{
    const QStringView header = field.trimmed();
    const qsizetype last = header.lastIndexOf(u'|');
    // A bar followed by exactly text or image marks a header this module wrote: a|b|image gives
    // the name a|b and the image kind.
    if (last >= 0) {
        const QStringView kind = header.mid(last + 1);
        if (kind == u"text")
            return {header.left(last).toString(), ColumnType::text};
        if (kind == u"image")
            return {header.left(last).toString(), ColumnType::image};
    }
    // Headers not written by this system: the name ends at the first "|",
    // and only an exact "image" after it makes a picture column.
    const qsizetype first = header.indexOf(u'|');
    if (first < 0)
        return {header.toString(), ColumnType::text};
    const qsizetype second = header.indexOf(u'|', first + 1);
    const QStringView kind = header.mid(first + 1, second < 0 ? -1 : second - first - 1);
    // Example: x|image|y has no known kind after its last bar, so it gives the name x and the
    // image kind.
    return {header.left(first).toString(), kind == u"image" ? ColumnType::image : ColumnType::text};
}

std::optional<SheetContent> readSheet(QStringView text, int minimum)
{
    QList<QStringList> records = _parseCSV(text);
    // nullopt comes only when there is no non-blank record; a header alone gives columns and no
    // rows before padding.
    if (records.isEmpty())
        return std::nullopt;

    SheetContent sheet;
    sheet.columns.reserve(records.front().size());
    for (const QString &field : std::as_const(records.front()))
        sheet.columns.append(columnFromHeader(field));
    // The header sets the width, and every data row is cut or padded to it.
    const qsizetype width = sheet.columns.size();

    const qsizetype lines = records.size() - 1;
    sheet.rows.reserve(std::max<qsizetype>(minimum, lines));
    for (qsizetype i = 1; i < records.size(); ++i) {
        QStringList &row = records[i];
        if (row.size() > width)
            row.resize(width);
        while (row.size() < width)
            row.append(QString());
        sheet.rows.append(std::move(row));
    }
    // Blank rows are added up to minimum: with 2 data rows and a minimum of 5, three rows of width
    // empty cells follow.
    while (sheet.rows.size() < minimum)
        sheet.rows.append(QStringList(width, QString()));
    return sheet;
}

} // namespace SheetCsv
