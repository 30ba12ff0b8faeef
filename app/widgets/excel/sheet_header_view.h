#pragma once

#include <QHeaderView>

class SheetGridModel;

// The grid's headers, drawn. Across, on dark: each column's kind icon, its
// name on one line and a three-dot icon; above the delete buttons a delete
// icon. Down, on light grey: the row number and a three-dot icon.
class SheetHeaderView : public QHeaderView {
    Q_OBJECT
public:
    SheetHeaderView(Qt::Orientation orientation, const SheetGridModel &grid, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    void paintColumnSection(QPainter *painter, const QRect &rect, int column) const;
    void paintRowSection(QPainter *painter, const QRect &rect, int row) const;
    void paintIcon(QPainter *painter, const char *name, const QColor &color, QPoint topLeft, int size) const;

    const SheetGridModel &m_grid;
};
