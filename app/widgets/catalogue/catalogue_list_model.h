#pragma once

#include <QAbstractListModel>

class CatalogueList;

// The shown entries of a CatalogueList as rows for a list view. The texts
// come from the row kind's rules; refresh() follows a change of the list.
class CatalogueListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class RowKind { disease, category };
    enum Role {
        TitleRole = Qt::DisplayRole,
        InitialRole = Qt::UserRole + 1,
        CreatedRole,
        UpdatedRole,
        // False for an entry without an id: there is nothing to delete.
        DeletableRole,
    };

    CatalogueListModel(const CatalogueList &list, RowKind kind, QObject *parent = nullptr);

    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const CatalogueList &m_list;
    RowKind m_kind;
};
