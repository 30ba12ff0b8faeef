#pragma once

#include <QIdentityProxyModel>

// The sheet as the grid shows it: every column of the sheet, then one more
// column holding each row's delete button. The extra column has no text and
// cannot be edited.
class SheetGridModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit SheetGridModel(QObject *parent = nullptr);

    // The grid column of the delete buttons.
    int deleteColumn() const;
    bool isDeleteColumn(const QModelIndex &index) const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};
