/*
 * Works out where every patient's values go on a category's sheet, all at construction. The
 * constructor copies the patients, starts the headings with the fixed ones, then gives each
 * patient a layout index. Patients with the same sequence of ids share one Layout, found through
 * m_layoutIndex or through the last sequence seen. Each id met for the first time adds a heading
 * and a column. row() later rebuilds a patient's values and places them with that stored layout,
 * leftmost column first.
 */
#include "services/export/category_sheet.h"

#include <algorithm>
#include <numeric>

using namespace CategoryExport;

CategorySheet::CategorySheet(QList<ListPatientsResponseDatum> patients)
    : m_patients(std::move(patients))
    , m_headings(fixedHeadings())
{
    _buildCustomersDataRowsIH();
}

void CategorySheet::_buildCustomersDataRowsIH()
{
    m_patientLayouts.reserve(m_patients.size());
    for (const ListPatientsResponseDatum &patient : std::as_const(m_patients))
        m_patientLayouts.append(layoutOf(categoryIds(patient)));
}

int CategorySheet::layoutOf(const QStringList &ids)
{
    // m_lastLayout stays -1 until the first lookup. Neighbouring patients with the same ids then
    // skip the hash lookup.
    if (m_lastLayout >= 0 && ids == m_lastIds)
        return m_lastLayout;
    auto found = m_layoutIndex.constFind(ids);
    if (found == m_layoutIndex.cend()) {
        m_layouts.append(placed(ids));
        found = m_layoutIndex.insert(ids, int(m_layouts.size() - 1));
    }
    m_lastIds = ids;
    m_lastLayout = *found;
    return m_lastLayout;
}

CategorySheet::Layout CategorySheet::placed(const QStringList &ids)
{
    Layout layout;
    QHash<QString, int> seen;
    for (const QString &id : ids) {
        // seen[id]++ numbers the repeats within one patient. For ids ["a","b","a"] the keys are
        // (a,0), (b,0) and (a,1), so the second "a" gets a column of its own.
        const ColumnKey key(id, seen[id]++);
        auto column = m_columns.constFind(key);
        if (column == m_columns.cend()) {
            // A new column takes the next heading index. The first new id after the six fixed
            // headings gets column 6.
            column = m_columns.insert(key, int(m_headings.size()));
            m_headings.append(id);
        }
        layout.columns.append(*column);
    }
    // byColumn is the order of the value indices sorted by column. For columns [8,6,7] it is
    // [1,2,0].
    layout.byColumn.resize(layout.columns.size());
    std::iota(layout.byColumn.begin(), layout.byColumn.end(), 0);
    std::sort(layout.byColumn.begin(), layout.byColumn.end(),
              [&layout](int a, int b) { return layout.columns.at(a) < layout.columns.at(b); });
    return layout;
}

QList<CategorySheet::Cell> CategorySheet::row(qsizetype index) const
{
    const ListPatientsResponseDatum &patient = m_patients.at(index);
    // Relies on categoryValues listing the values in the same order and number as the categoryIds
    // used in the constructor.
    const Layout &layout = m_layouts.at(m_patientLayouts.at(index));
    const std::array<CellValue, fixedColumns> fixed = fixedCells(patient);
    const QList<CellValue> values = categoryValues(patient);
    QList<Cell> cells;
    cells.reserve(fixedColumns + values.size());
    for (int column = 0; column < fixedColumns; ++column) {
        // Cells with no value are left out, so a row holds only filled cells.
        if (!std::holds_alternative<std::monostate>(fixed[column]))
            cells.append(Cell{column, fixed[column]});
    }
    for (const int value : layout.byColumn) {
        if (!std::holds_alternative<std::monostate>(values.at(value)))
            cells.append(Cell{layout.columns.at(value), values.at(value)});
    }
    return cells;
}
