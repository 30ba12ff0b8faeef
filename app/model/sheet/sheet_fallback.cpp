/*
 * Builds a record's starting sheet from its column list: each list entry becomes one column
 * through columnOfEntry, a list that yields no columns gets a single text column, and the sheet
 * then gets SheetCsv::minimumRows empty rows.
 */
#include "model/sheet/sheet_fallback.h"

#include "model/sheet/sheet_csv.h"

namespace {

ColumnConfig columnOfEntry(const nlohmann::ordered_json &entry)
{
    // Starts from the defaults, so an entry that is not a map, or lacks a usable "text" or "type",
    // still gives a column.
    ColumnConfig column{QStringLiteral("Column"), ColumnType::text};
    if (!entry.is_object())
        return column;
    // A "text" that is not text is not written by this system; it names
    // nothing.
    const auto text = entry.find("text");
    if (text != entry.end() && text->is_string())
        column.name = QString::fromStdString(text->get<std::string>());
    const auto type = entry.find("type");
    if (type != entry.end() && type->is_string() && type->get<std::string>() == "image")
        column.type = ColumnType::image;
    return column;
}

} // namespace

SheetContent fallbackSheet(const std::optional<nlohmann::ordered_json> &categoryData)
{
    SheetContent sheet;
    if (categoryData && categoryData->is_array()) {
        for (const nlohmann::ordered_json &entry : *categoryData)
            sheet.columns.append(columnOfEntry(entry));
    }
    if (sheet.columns.isEmpty())
        sheet.columns.append({QStringLiteral("Column 1"), ColumnType::text});
    // Each row gets one empty cell per column, so the sheet is rectangular from the start.
    sheet.rows = QList<QStringList>(SheetCsv::minimumRows, QStringList(sheet.columns.size(), QString()));
    return sheet;
}
