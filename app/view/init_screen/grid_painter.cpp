/*
 * Computes where the branding panel's grid lines fall and paints them with a translucent white 1
 * px pen. The painter's state is saved before and restored after, so the caller's pen and render
 * hints survive.
 */
#include "view/init_screen/grid_painter.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>

QList<int> GridPainter::linePositions(int extent)
{
    QList<int> positions;
    // Example: an extent of 100 gives 0, 40 and 80. An extent of 0 or less gives no lines.
    for (int at = 0; at < extent; at += spacing)
        positions.append(at);
    return positions;
}

void GridPainter::paint(QPainter &painter, const QSize &size)
{
    QColor line(Qt::white);
    line.setAlphaF(0.03f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(line, 1));
    // Vertical lines first, then horizontal ones.
    for (int x : linePositions(size.width()))
        painter.drawLine(QLineF(x + 0.5, 0, x + 0.5, size.height()));
    for (int y : linePositions(size.height()))
        painter.drawLine(QLineF(0, y + 0.5, size.width(), y + 0.5));
    painter.restore();
}
