#pragma once

#include "model/sheet/sheet_content.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The text of a spreadsheet's "data.csv": a header of "name|kind" fields
// and one line per row, comma-separated, every line ending in a line feed.
//
// The reader takes every file the writer produces back unchanged (cells
// and names trimmed): quoted stretches opened at a field's start carry line
// feeds, an empty one-column row is written as "" so it keeps its place,
// and a name holding "|" keeps it. Anything else reads as the older,
// line-by-line files always read.
namespace SheetCsv {

// The sheet a fresh editor shows before a file is read: this many rows.
inline constexpr int minimumRows = 10;

// The field as written: quoted (inner quotes doubled) when it holds a comma,
// a double quote or a line feed, otherwise unchanged.
QString _escapeCsv(QStringView text);
// The whole file text of the sheet.
QString _generateCSV(const SheetContent &sheet);

// The records of a file text, header first; lines blank once trimmed are
// dropped. A leading byte-order mark is ignored.
QList<QStringList> _parseCSV(QStringView text);
// The fields of one line without its line feed, each trimmed.
QStringList _parseCSVLine(QStringView line);
// The column a header field stands for.
ColumnConfig columnFromHeader(QStringView field);

// The sheet a file text holds: the header's columns and at least
// `minimum` rows (empty ones added at the end), each exactly as wide as the
// header. Nothing when the text holds no line that is not blank (the caller
// keeps its fallback).
std::optional<SheetContent> readSheet(QStringView text, int minimum = minimumRows);

} // namespace SheetCsv
