/*
 * Reads a saved workbook back by running an embedded openpyxl script in a python3 child process
 * and parsing the JSON it prints. The script scans the first sheet to at least column N (14), so
 * that styled empty heading cells beyond the data appear. It reports a width only where a column
 * has a custom one. A failed start, crash, non-zero exit or a run longer than 60 s records a test
 * failure and gives null.
 */
#include "catalogues/workbook_reader.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

const char *const script = R"(
import json, sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = {}
for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=max(sheet.max_column, 14)):
    for cell in row:
        if cell.value is None and not cell.has_style:
            continue
        cells[cell.coordinate] = {"value": cell.value, "type": cell.data_type, "bold": bool(cell.font.b),
                                  "horizontal": cell.alignment.horizontal, "wrap": bool(cell.alignment.wrap_text)}
widths = {}
for letter in "ABCDEFGHIJKLMN":
    dimension = sheet.column_dimensions[letter] if letter in sheet.column_dimensions else None
    widths[letter] = dimension.width if dimension is not None and dimension.customWidth else None
print(json.dumps({"sheets": book.sheetnames, "cells": cells, "widths": widths}))
)";

} // namespace

nlohmann::json readWorkbook(const QString &path)
{
    QProcess python;
    // The script goes in through -c, so the workbook path arrives as sys.argv[1].
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read " << path.toStdString()
                      << " (is python3-openpyxl installed? scripts/install-deps adds it): "
                      << python.readAllStandardError().toStdString();
        return nullptr;
    }
    // Output that is not valid JSON makes parse throw rather than give null.
    return nlohmann::json::parse(python.readAllStandardOutput().toStdString());
}
