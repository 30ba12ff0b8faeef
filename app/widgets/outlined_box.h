#pragma once

#include <QRectF>

class EmphasisAnimation;
class QPainter;

// The white rounded box of the text field and the drop-down, drawn scaled
// about its centre. Widgets that draw it keep a margin of 1 % on each side,
// so the box fits at its largest scale.
namespace OutlinedBox {
constexpr qreal radius = 12;

// The box at rest inside `widgetRect`.
QRectF restingRect(const QRectF &widgetRect);
// The widget height that holds a box of `boxHeight` at its largest.
int widgetHeightFor(qreal boxHeight);

void paint(QPainter &painter, const QRectF &widgetRect, const EmphasisAnimation &emphasis);
} // namespace OutlinedBox
