/*
 * Holds the folder listing as list rows, the selected paths, and each row's look from
 * FolderCardLookups. Only DisplayRole carries data, the folder name. Selection and looks are read
 * through isSelected and look, so changes to them are announced as dataChanged over rows, which
 * makes the view repaint.
 */
#include "view/details/folder_list_model.h"

FolderListModel::FolderListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(&m_lookups, &FolderCardLookups::ready, this, &FolderListModel::lookReady);
}

int FolderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_folders.size());
}

QVariant FolderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_folders.size())
        return {};
    return role == Qt::DisplayRole ? QVariant(m_folders.at(index.row()).name) : QVariant();
}

void FolderListModel::setFolders(const QList<StorageFolder> &folders)
{
    // An equal listing leaves the model alone, so looks already fetched survive a repeated
    // listing.
    if (folders == m_folders)
        return;
    beginResetModel();
    m_folders = folders;
    m_rowOfPath.clear();
    m_rowOfPath.reserve(m_folders.size());
    // If two folders share a path, the later row wins in the map.
    for (int row = 0; row < m_folders.size(); ++row)
        m_rowOfPath.insert(m_folders.at(row).path, row);
    m_lookups.clear();
    endResetModel();
}

void FolderListModel::setSelection(const OrderedPathSet &selected)
{
    m_selected = selected;
    if (!m_folders.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

bool FolderListModel::isSelected(int row) const
{
    return m_selected.contains(m_folders.at(row).path);
}

FolderCardLook FolderListModel::look(int row)
{
    return m_lookups.look(m_folders.at(row));
}

void FolderListModel::rereadLooks()
{
    m_lookups.clear();
    if (!m_folders.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

void FolderListModel::lookReady(const QString &path)
{
    // A lookup that finishes for a path no longer listed is ignored.
    const auto found = m_rowOfPath.constFind(path);
    if (found == m_rowOfPath.constEnd())
        return;
    const QModelIndex changed = index(*found);
    emit dataChanged(changed, changed);
}
