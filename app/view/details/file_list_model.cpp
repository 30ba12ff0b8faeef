/*
 * Holds the rows of the files list and what a painted row needs beside the file: the selection and
 * the store the files come from. data() gives only the name; the painting code reads fileAt,
 * isSelected and picturePath by row. A selection or source change marks every row changed, so the
 * painted rows redraw.
 */
#include "view/details/file_list_model.h"

#include "controller/storage_layout.h"
#include "view/details/file_card_kind.h"

FileListModel::FileListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return {};
    return role == Qt::DisplayRole ? QVariant(m_files.at(index.row()).name) : QVariant();
}

void FileListModel::setFiles(const QList<StorageItem> &files)
{
    // An equal list leaves the model untouched, so a view keeps its scroll position and hover
    // instead of being reset.
    if (files == m_files)
        return;
    beginResetModel();
    m_files = files;
    endResetModel();
}

void FileListModel::setSelection(const OrderedPathSet &selected)
{
    m_selected = selected;
    // Skipped when empty, since rowCount() - 1 would then be -1 and give an invalid index.
    if (!m_files.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

bool FileListModel::isSelected(int row) const
{
    // `row` must lie in range; at() does no bounds handling for a bad row.
    return m_selected.contains(m_files.at(row).path);
}

void FileListModel::setSource(StorageBackend backend, const std::optional<QString> &deviceRoot)
{
    if (backend == m_backend && deviceRoot == m_deviceRoot)
        return;
    m_backend = backend;
    m_deviceRoot = deviceRoot;
    if (!m_files.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

std::optional<QString> FileListModel::picturePath(int row) const
{
    const StorageItem &file = m_files.at(row);
    // Previews exist only for device sources with a known root and a picture extension; cloud rows
    // never get a path.
    if (m_backend != StorageBackend::device || !m_deviceRoot || !FileCardKind::_isImageFile(file.name))
        return std::nullopt;
    // The listing names regular files below the root; the preview only reads.
    return StorageLayout::joinLocal({*m_deviceRoot, file.path});
}
