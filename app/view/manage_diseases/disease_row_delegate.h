#pragma once

#include "view/category/catalogue_row_delegate.h"

// A row of the disease library: a white card with the initial in a soft
// square, the title over "Disease entry", the two dates, and at the right
// the 40 px edit and delete buttons. The columns share the width 4 : 2 : 2 :
// 2. A hovered row turns faint grey with a darker border.
class DiseaseRowDelegate : public CatalogueRowDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 72;
    static constexpr int buttonSize = 40;
    static constexpr int iconSize = 18;

    explicit DiseaseRowDelegate(QObject *parent = nullptr);

    // The four columns of a row in `row`, left to right; the header uses
    // them too.
    static QList<QRect> columns(const QRect &row);
    QRect actionRect(const QRect &row, Action action) const override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
