#include "services/export/xlsx_sheet_writer.h"

#include "services/export/category_sheet.h"
#include "utils/app_exception.h"

#include <QFuture>
#include <QScopeGuard>
#include <QtConcurrent>

#include <xlsxwriter.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int styledColumns = 12; // A to L
constexpr int fittedColumns = 5;  // A to E

// Frees the workbook unless it was closed (which frees it too).
struct WorkbookDeleter {
    void operator()(lxw_workbook *workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookDeleter>;

QString columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

void check(lxw_error error, const QString &where)
{
    if (error != LXW_NO_ERROR)
        throw AppException(QStringLiteral("The workbook could not be written (%1: %2).")
                               .arg(where, QString::fromUtf8(lxw_strerror(error))));
}

QString cellName(int row, int column)
{
    return QStringLiteral("cell %1%2").arg(columnName(column)).arg(row + 1);
}

void writeCell(lxw_worksheet *sheet, int row, const CategorySheet::Cell &cell, lxw_format *format)
{
    if (const auto *number = std::get_if<double>(&cell.value)) {
        check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(cell.column), *number, format),
              cellName(row, cell.column));
        return;
    }
    const QByteArray text = std::get<QString>(cell.value).toUtf8();
    check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(cell.column), text.constData(), format),
          cellName(row, cell.column));
}

// Rows of patients made ready for the writer: the texts as UTF-8, one after
// another with their NULs, so writing them converts and allocates nothing.
struct RowBatch {
    struct Cell {
        int row;
        int column;
        double number;
        qsizetype text; // where the text starts in `texts`; -1 for a number
    };
    QList<Cell> cells;
    QByteArray texts;
};

constexpr qsizetype batchSize = 2048;

// The batch of the patients from `first` on, in sheet rows from first + 1.
RowBatch encodeRows(const CategorySheet &sheet, qsizetype first)
{
    RowBatch batch;
    const qsizetype end = std::min(first + batchSize, sheet.patientCount());
    for (qsizetype index = first; index < end; ++index) {
        const int row = int(index) + 1;
        for (const CategorySheet::Cell &cell : sheet.row(index)) {
            if (const auto *number = std::get_if<double>(&cell.value)) {
                batch.cells.append(RowBatch::Cell{row, cell.column, *number, -1});
                continue;
            }
            batch.cells.append(RowBatch::Cell{row, cell.column, 0.0, batch.texts.size()});
            batch.texts.append(std::get<QString>(cell.value).toUtf8());
            batch.texts.append('\0');
        }
    }
    return batch;
}

void writeBatch(lxw_worksheet *sheet, const RowBatch &batch)
{
    for (const RowBatch::Cell &cell : batch.cells) {
        const auto row = lxw_row_t(cell.row);
        const auto column = lxw_col_t(cell.column);
        const lxw_error error =
            cell.text < 0 ? worksheet_write_number(sheet, row, column, cell.number, nullptr)
                          : worksheet_write_string(sheet, row, column, batch.texts.constData() + cell.text, nullptr);
        // Named only when it failed: naming every cell costs as much as
        // writing it.
        if (error != LXW_NO_ERROR)
            check(error, cellName(cell.row, cell.column));
    }
}

} // namespace

double fittedWidth(const QString &heading)
{
    // Column widths count characters of the default font; bold needs a
    // little more, and a margin keeps the text off the grid lines.
    return double(heading.size()) * 1.1 + 2.0;
}

void writeCategorySheet(const CategorySheet &sheet, const QString &path, const QString &scratchFolder)
{
    const QByteArray file = path.toUtf8();
    QByteArray scratch = scratchFolder.toUtf8();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratch.data();
    WorkbookHandle workbook(workbook_new_opt(file.constData(), &options));
    if (!workbook)
        throw AppException(QStringLiteral("The workbook could not be created."));
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook.get(), nullptr);
    lxw_format *heading = workbook_add_format(workbook.get());
    if (!worksheet || !heading)
        throw AppException(QStringLiteral("The workbook could not be created."));
    format_set_bold(heading);
    format_set_align(heading, LXW_ALIGN_LEFT);
    format_set_text_wrap(heading);

    const QStringList &headings = sheet.headings();
    for (int column = 0; column < fittedColumns; ++column) {
        check(worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column), fittedWidth(headings.at(column)),
                                   nullptr),
              QStringLiteral("column %1").arg(columnName(column)));
    }
    const int headingRowEnd = int(std::max<qsizetype>(headings.size(), styledColumns));
    for (int column = 0; column < headingRowEnd; ++column) {
        lxw_format *format = column < styledColumns ? heading : nullptr;
        if (column < headings.size())
            writeCell(worksheet, 0, CategorySheet::Cell{column, headings.at(column)}, format);
        else
            check(worksheet_write_blank(worksheet, 0, lxw_col_t(column), format), cellName(0, column));
    }
    // The next batch is made ready on another thread while this one writes
    // the current one.
    const qsizetype count = sheet.patientCount();
    QFuture<RowBatch> next = QtConcurrent::run(encodeRows, std::cref(sheet), qsizetype(0));
    // A failed write leaves no batch reading the sheet after it is gone.
    const auto settle = qScopeGuard([&next] { next.waitForFinished(); });
    for (qsizetype first = 0; first < count; first += batchSize) {
        const RowBatch batch = next.result();
        if (first + batchSize < count)
            next = QtConcurrent::run(encodeRows, std::cref(sheet), first + batchSize);
        writeBatch(worksheet, batch);
    }
    // Closing writes the file and frees the workbook, whatever its outcome.
    const lxw_error closed = workbook_close(workbook.release());
    check(closed, QStringLiteral("saving"));
}
