#pragma once

#include "view/details/kit/kit_style.h"

#include <QRectF>
#include <QString>

class QPainter;

// A row's action (edit, delete) as the rows of a painted list draw it: a
// grey icon that takes its accent colour, on a faint tint of it, while the
// pointer is over it. The list handles its taps and tooltip.
class RowActionButton {
public:
    // The square the button takes.
    static int side(const KitStyle &style);
    // Draws the button with the icon file at `iconPath` in the square at
    // `topLeft`; `hover` runs from 0 to 1.
    static void paint(QPainter &painter, const QPointF &topLeft, const QString &iconPath, const QColor &accent, qreal hover,
                      const KitStyle &style);
    static QColor iconColor(const QColor &accent, qreal hover);
};
