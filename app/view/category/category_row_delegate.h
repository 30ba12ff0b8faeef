#pragma once

#include "widgets/catalogue/catalogue_row_delegate.h"

// A row of the categories and category fields pages: a rounded row 75 high
// with 20 below it, its cells under the column titles (3 : 1 : 1 : 1): the
// title, the two dates, and the edit icon with the delete icon 10 further.
class CategoryRowDelegate : public CatalogueRowDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 75;
    static constexpr int gapBelow = 20;
    static constexpr int iconSize = 24;
    static constexpr int iconGap = 10;

    CategoryRowDelegate(QString editTip, QString deleteTip, QObject *parent = nullptr);

    // The four cells of a row in `row`, left to right.
    static QList<QRect> cells(const QRect &row);
    // Where a cell's text may stand, column title or value: the cell less a
    // gap before the next one.
    static QRect textArea(const QRect &cell);
    QRect actionRect(const QRect &row, Action action) const override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
