#pragma once

#include <QString>

class CategorySheet;

// Writes a category's sheet as an .xlsx workbook at `path` with
// libxlsxwriter: one worksheet, "Sheet1"; row 1 the headings, bold, left
// aligned and wrapped in A1 to L1 (blank cells there too), unstyled beyond;
// a row per patient under it, numbers as numbers and texts as texts;
// columns A to E as wide as their headings. Rows go out one by one
// (constant-memory mode, its scratch files in `scratchFolder`), in batches,
// the next made ready on a pool thread while the current one is written.
// Every call's outcome is checked: any failure throws an AppException
// naming it, and the file at `path` is then incomplete.
void writeCategorySheet(const CategorySheet &sheet, const QString &path, const QString &scratchFolder);

// The width given to a column fitted to `heading`.
double fittedWidth(const QString &heading);
