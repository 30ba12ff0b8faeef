#pragma once

#include "model/storage/storage_folder.h"
#include "utils/ordered_path_set.h"
#include "view/details/folder_card_lookups.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

// The rows of the folders page: the listed sub-folders in listing order,
// whether each is selected, and its looks from the metadata lookups.
class FolderListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FolderListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // A listing that differs from the shown one replaces the rows.
    void setFolders(const QList<StorageFolder> &folders);
    const QList<StorageFolder> &folders() const { return m_folders; }
    const StorageFolder &folderAt(int row) const { return m_folders.at(row); }
    void setSelection(const OrderedPathSet &selected);
    bool isSelected(int row) const;

    // The row's look; the first ask starts the row's lookup.
    FolderCardLook look(int row);
    FolderCardLookups &lookups() { return m_lookups; }
    // Reads every row's metadata again as it is next shown.
    void rereadLooks();

private:
    void lookReady(const QString &path);

    QList<StorageFolder> m_folders;
    QHash<QString, int> m_rowOfPath;
    OrderedPathSet m_selected;
    FolderCardLookups m_lookups;
};
