/*
 * A read-only model that reads through a reference to a CatalogueList and keeps no copy, so the
 * list must outlive the model. After the list changes, refresh() resets the model so views
 * re-query every row. Each role's text depends on the row kind.
 */
#include "widgets/catalogue/catalogue_list_model.h"

#include "widgets/catalogue/catalogue_list.h"

CatalogueListModel::CatalogueListModel(const CatalogueList &list, RowKind kind, QObject *parent)
    : QAbstractListModel(parent)
    , m_list(list)
    , m_kind(kind)
{
}

void CatalogueListModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int CatalogueListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_list.shown().size());
}

QVariant CatalogueListModel::data(const QModelIndex &index, int role) const
{
    // rowCount() with its default parent gives the shown count, so a stale index past the end
    // returns an empty variant.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CatalogueEntry &entry = m_list.shownEntry(index.row());
    const bool disease = m_kind == RowKind::disease;
    switch (role) {
    case TitleRole:
        return disease ? CatalogueRowText::diseaseTitle(entry) : entry.title.value_or(QString());
    case InitialRole:
        return CatalogueRowText::diseaseInitial(entry);
    case CreatedRole:
        return disease ? CatalogueRowText::diseaseCreated(entry, QDateTime::currentDateTime())
                       : CatalogueRowText::date(entry.createdAt);
    case UpdatedRole:
        return disease ? CatalogueRowText::diseaseUpdated(entry, QDateTime::currentDateTime())
                       : CatalogueRowText::date(entry.updatedAt);
    case DeletableRole:
        return entry.id.has_value();
    default:
        return {};
    }
}
