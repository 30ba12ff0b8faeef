#pragma once

#include "widgets/catalogue/catalogue_row_delegate.h"

#include <QAbstractItemView>
#include <QHash>
#include <QPointer>
#include <QVariantAnimation>

// A row of the disease library: a white card with a soft shadow, the
// initial in a soft square, the title over "Disease entry", the two dates,
// and at the right the 40 px edit and delete buttons. The columns share the
// width 4 : 2 : 2 : 2. The row under the pointer turns faint grey with a
// darker border and a stronger shadow, over 150 ms with an ease-out curve,
// and back when the pointer leaves.
class DiseaseRowDelegate : public CatalogueRowDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 72;
    static constexpr int buttonSize = 40;
    static constexpr int iconSize = 18;
    static constexpr int hoverMs = 150;

    explicit DiseaseRowDelegate(QObject *parent = nullptr);

    // The four columns of a row in `row`, left to right; the header uses
    // them too.
    static QList<QRect> columns(const QRect &row);
    QRect actionRect(const QRect &row, Action action) const override;

    // Follows the pointer over `view`'s rows.
    void followHover(QAbstractItemView *view);
    // How far `row` stands from rest (0) to hovered (1).
    qreal hoverProgress(int row) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row under the pointer, or -1 for none.
    void hoverRow(int row);
    void runFade(int row, bool towardsHover);
    void dropFades();
    void repaintRows();

    QPointer<QAbstractItemView> m_view;
    int m_hoveredRow = -1;
    QHash<int, QVariantAnimation *> m_fades;
};
