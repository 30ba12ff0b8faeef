#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The mark of the keyboard focus on a button, tile or badge that has no
// border of its own to darken: a 2 px ring just inside `outline`, in the ink
// over a light fill and in white over a dark one. The controls that carry
// it take the focus from Tab only, so a click never leaves it behind.
namespace FocusRing {

void paint(QPainter &painter, const QRectF &outline, qreal radius, const QColor &fill);

} // namespace FocusRing
