#pragma once

#include "services/export/category_export_rows.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

// The layout of a category's worksheet: the fixed headings, then one column
// per category value id (their union over all patients, in the order first
// seen), so every value stands under its own heading whatever order or
// number of entries a patient has. A patient holding one id twice fills a
// second column of that id.
class CategorySheet {
public:
    struct Cell {
        int column; // from 0
        CategoryExport::CellValue value;
    };

    explicit CategorySheet(QList<ListPatientsResponseDatum> patients);

    // Row 1 of the sheet, from column A.
    const QStringList &headings() const { return m_headings; }
    qsizetype patientCount() const { return m_patients.size(); }
    // The cells of the patient at `index` that hold a value, by column.
    QList<Cell> row(qsizetype index) const;

private:
    using ColumnKey = QPair<QString, int>; // id, occurrence within a patient

    // Where the values of every patient with one sequence of ids go. Most
    // patients of a category share a few sequences, so rows are placed
    // without looking their ids up again.
    struct Layout {
        QList<int> columns; // per value, in the record's order
        QList<int> byColumn; // the value indices, leftmost column first
    };

    // Lays out one row per patient, in the list's order.
    void _buildCustomersDataRowsIH();
    int layoutOf(const QStringList &ids);
    Layout placed(const QStringList &ids);

    QList<ListPatientsResponseDatum> m_patients;
    QStringList m_headings;
    QHash<ColumnKey, int> m_columns;
    QList<Layout> m_layouts;
    QHash<QStringList, int> m_layoutIndex;
    QStringList m_lastIds;
    int m_lastLayout = -1;
    QList<int> m_patientLayouts;
};
