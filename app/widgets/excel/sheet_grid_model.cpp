/*
 * An identity proxy over the sheet that adds one column past the source's last for the delete
 * buttons, while every other index passes through unchanged. The extra column's indexes are made
 * with createIndex on the proxy and have no source cell, so each override checks isDeleteColumn
 * first. Such an index maps to nothing, holds only a tooltip, refuses edits, has no header and is
 * enabled but neither selectable nor editable. The table is flat: every parent is invalid.
 */
#include "widgets/excel/sheet_grid_model.h"

SheetGridModel::SheetGridModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

int SheetGridModel::deleteColumn() const
{
    // Equal to the source's column count: with 5 sheet columns, 0 to 4 are sheet cells and 5 is
    // the delete column. With no source it is 0.
    return sourceModel() ? sourceModel()->columnCount() : 0;
}

bool SheetGridModel::isDeleteColumn(const QModelIndex &index) const
{
    // Checking the owning model keeps a source index with the same column number from counting as
    // a delete cell.
    return index.isValid() && index.model() == this && index.column() == deleteColumn();
}

int SheetGridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return sourceModel()->columnCount() + 1;
}

QModelIndex SheetGridModel::index(int row, int column, const QModelIndex &parent) const
{
    // Rows outside 0 to rowCount()-1, child indexes and a missing source all give an invalid
    // index.
    if (parent.isValid() || !sourceModel() || row < 0 || row >= rowCount())
        return QModelIndex();
    if (column == deleteColumn())
        return createIndex(row, column);
    return QIdentityProxyModel::index(row, column, parent);
}

QModelIndex SheetGridModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

QModelIndex SheetGridModel::sibling(int row, int column, const QModelIndex &) const
{
    // Routed through index so that cells in the delete column also have siblings.
    return index(row, column);
}

QModelIndex SheetGridModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (isDeleteColumn(proxyIndex))
        return QModelIndex();
    return QIdentityProxyModel::mapToSource(proxyIndex);
}

QVariant SheetGridModel::data(const QModelIndex &index, int role) const
{
    if (isDeleteColumn(index))
        return role == Qt::ToolTipRole ? QVariant(QStringLiteral("Delete row")) : QVariant();
    return QIdentityProxyModel::data(index, role);
}

bool SheetGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (isDeleteColumn(index))
        return false;
    return QIdentityProxyModel::setData(index, value, role);
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == deleteColumn())
        return QVariant();
    return QIdentityProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags SheetGridModel::flags(const QModelIndex &index) const
{
    if (isDeleteColumn(index))
        return Qt::ItemIsEnabled;
    return QIdentityProxyModel::flags(index);
}
