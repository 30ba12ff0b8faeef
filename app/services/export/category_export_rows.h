#pragma once

#include "model/response/list_patients_response_datum.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <variant>

// The rows of a category's workbook, one per patient record: six fixed
// cells, then one per entry of the record's category values.
namespace CategoryExport {

// A cell's value: none (the cell stays empty), a text, or a number.
using CellValue = std::variant<std::monostate, QString, double>;

inline constexpr int fixedColumns = 6;

// "Patient Name", "Mobile Number", "Gender", "Disease", "Date Of
// Registration", "Age".
const QStringList &fixedHeadings();

// One entry of a record's category values: its id as a heading text and its
// value.
struct CategoryValue {
    QString id;
    CellValue value;
};

struct PatientRow {
    // Under fixedHeadings(): the texts as stored, the disease's title, the
    // age as a number; none where the record has no value.
    std::array<CellValue, fixedColumns> fixed;
    // In the order of the record's list. Entries that are not objects with
    // an id are left out; a record whose category values are not a list
    // has none.
    QList<CategoryValue> categoryValues;
};

PatientRow patientRow(const ListPatientsResponseDatum &patient);

// The parts of patientRow, for a sheet that places the values by id itself:
// the fixed cells, the ids of the category values and the values alone,
// both in patientRow's order.
std::array<CellValue, fixedColumns> fixedCells(const ListPatientsResponseDatum &patient);
QStringList categoryIds(const ListPatientsResponseDatum &patient);
QList<CellValue> categoryValues(const ListPatientsResponseDatum &patient);

} // namespace CategoryExport
