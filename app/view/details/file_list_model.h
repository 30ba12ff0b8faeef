#pragma once

#include "controller/storage_backend.h"
#include "model/storage/storage_item.h"
#include "utils/ordered_path_set.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

// The rows of the folder files page: the files the search lets through, in
// listing order, whether each is selected, and where a row's picture lies
// on the device (only device pictures have previews).
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Files that differ from the shown ones replace the rows.
    void setFiles(const QList<StorageItem> &files);
    const QList<StorageItem> &files() const { return m_files; }
    const StorageItem &fileAt(int row) const { return m_files.at(row); }
    void setSelection(const OrderedPathSet &selected);
    bool isSelected(int row) const;

    // The store the rows come from.
    void setSource(StorageBackend backend, const std::optional<QString> &deviceRoot);
    // The local picture of the row's file: on the device, for picture names.
    std::optional<QString> picturePath(int row) const;

private:
    QList<StorageItem> m_files;
    OrderedPathSet m_selected;
    StorageBackend m_backend = StorageBackend::cloud;
    std::optional<QString> m_deviceRoot;
};
