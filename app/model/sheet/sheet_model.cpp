/*
 * Keeps a sheet as parallel lists of columns and column ids, plus rows that carry their own id,
 * and serves it as a flat Qt table model. Row and column ids come from the one counter m_nextId,
 * which only grows, so an id is not reused within the model's life, even across setContent. Each
 * edit goes through changed(), which bumps m_revision and marks the sheet dirty. A save records
 * revision(), and markClean clears the dirty flag only if nothing changed after that. setContent
 * rebuilds everything inside a model reset and counts as a revision of its own.
 */
#include "model/sheet/sheet_model.h"

#include <algorithm>

const QString SheetModel::rowRequiredMessage = QStringLiteral("At least one row is required");
const QString SheetModel::columnRequiredMessage = QStringLiteral("At least one column is required");

SheetModel::SheetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Empty content still gives one column and one row, so the shape rules hold from construction
    // on.
    setContent({});
}

void SheetModel::setContent(const SheetContent &content)
{
    beginResetModel();
    m_columns = content.columns;
    if (m_columns.isEmpty())
        m_columns.append({QString(), ColumnType::text});
    const qsizetype width = m_columns.size();
    m_columnIds.clear();
    m_columnIds.reserve(width);
    for (qsizetype i = 0; i < width; ++i)
        m_columnIds.append(m_nextId++);
    m_rows.clear();
    // Reserves at least one slot, for the padding row added below when the content has no rows.
    m_rows.reserve(std::max<qsizetype>(1, content.rows.size()));
    for (const QStringList &cells : content.rows) {
        Row row{m_nextId++, cells};
        // A row of another width is padded with empty cells or cut, so each row is exactly as wide
        // as the header; with 3 columns, a 5-cell row loses its last 2 cells.
        if (row.cells.size() != width)
            row.cells.resize(width);
        m_rows.append(std::move(row));
    }
    if (m_rows.isEmpty())
        m_rows.append({m_nextId++, QStringList(width, QString())});
    endResetModel();
    // The bump makes a markClean for a snapshot taken before the reset miss, so it cannot clean
    // the new content.
    ++m_revision;
    setDirty(false);
}

SheetContent SheetModel::content() const
{
    SheetContent content;
    content.columns = m_columns;
    content.rows.reserve(m_rows.size());
    for (const Row &row : m_rows)
        content.rows.append(row.cells);
    return content;
}

int SheetModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a child level, which this flat table does not have.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SheetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant SheetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_rows[index.row()].cells[index.column()];
    case RowIdRole:
        return QVariant::fromValue(m_rows[index.row()].id);
    case ColumnIdRole:
        return QVariant::fromValue(m_columnIds[index.column()]);
    default:
        return {};
    }
}

bool SheetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    QString &cell = m_rows[index.row()].cells[index.column()];
    const QString text = value.toString();
    // Writing the same text reports success without a signal and without marking dirty, so the
    // revision stays unchanged.
    if (cell == text)
        return true;
    cell = text;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    changed();
    return true;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns[section].name;
        if (role == ColumnTypeRole)
            return int(m_columns[section].type);
        return {};
    }
    if (role == Qt::DisplayRole && section >= 0 && section < m_rows.size())
        return section + 1;
    return {};
}

Qt::ItemFlags SheetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

quint64 SheetModel::insertRowAt(int row)
{
    // Positions are clamped: -3 inserts at the top, and anything past the end appends.
    row = std::clamp(row, 0, rowCount());
    const quint64 id = m_nextId++;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, Row{id, QStringList(m_columns.size(), QString())});
    endInsertRows();
    changed();
    return id;
}

bool SheetModel::removeRowAt(int row)
{
    // Removing the only row is refused, as is a position out of range.
    if (m_rows.size() <= 1 || row < 0 || row >= m_rows.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    changed();
    return true;
}

quint64 SheetModel::insertColumnAt(int column, const ColumnConfig &config)
{
    column = std::clamp(column, 0, columnCount());
    const quint64 id = m_nextId++;
    beginInsertColumns(QModelIndex(), column, column);
    m_columns.insert(column, config);
    m_columnIds.insert(column, id);
    // Each row gets an empty cell at the new position, keeping the rows as wide as the columns.
    for (Row &row : m_rows)
        row.cells.insert(column, QString());
    endInsertColumns();
    changed();
    return id;
}

bool SheetModel::removeColumnAt(int column)
{
    if (m_columns.size() <= 1 || column < 0 || column >= m_columns.size())
        return false;
    beginRemoveColumns(QModelIndex(), column, column);
    m_columns.removeAt(column);
    m_columnIds.removeAt(column);
    for (Row &row : m_rows)
        row.cells.removeAt(column);
    endRemoveColumns();
    changed();
    return true;
}

void SheetModel::replaceColumn(int column, const ColumnConfig &config)
{
    // An out-of-range column or an equal config changes nothing and leaves the sheet clean.
    if (column < 0 || column >= m_columns.size() || m_columns[column] == config)
        return;
    m_columns[column] = config;
    emit headerDataChanged(Qt::Horizontal, column, column);
    // Picture and text cells show the same texts differently.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    changed();
}

QString SheetModel::text(int row, int column) const
{
    return m_rows.at(row).cells.at(column);
}

quint64 SheetModel::rowId(int row) const
{
    return m_rows.at(row).id;
}

quint64 SheetModel::columnId(int column) const
{
    return m_columnIds.at(column);
}

int SheetModel::rowOf(quint64 rowId) const
{
    // A linear scan over the rows; -1 when no row has the id.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == rowId)
            return int(i);
    }
    return -1;
}

int SheetModel::columnOf(quint64 columnId) const
{
    // indexOf gives -1 for an id that is gone.
    return int(m_columnIds.indexOf(columnId));
}

QModelIndex SheetModel::cellIndex(quint64 rowId, quint64 columnId) const
{
    const int row = rowOf(rowId);
    const int column = columnOf(columnId);
    if (row < 0 || column < 0)
        return {};
    return index(row, column);
}

bool SheetModel::setCellText(quint64 rowId, quint64 columnId, const QString &text)
{
    const QModelIndex cell = cellIndex(rowId, columnId);
    // setData runs only when both ids were found, and it also answers true when the text was
    // already equal.
    return cell.isValid() && setData(cell, text, Qt::EditRole);
}

void SheetModel::markClean(quint64 revision)
{
    // A save snapshots revision 7; an edit during the save makes it 8, so markClean(7) leaves the
    // sheet dirty.
    if (revision == m_revision)
        setDirty(false);
}

void SheetModel::changed()
{
    ++m_revision;
    setDirty(true);
}

void SheetModel::setDirty(bool dirty)
{
    // dirtyChanged is emitted only on a real change of the flag.
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(dirty);
}
