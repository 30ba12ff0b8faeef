#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

// The mark of the keyboard focus on a button, tile, badge or field that has
// no border of its own to darken: a 2 px ring just inside `outline`, in the
// ink over a light fill and in white over a dark one. The buttons that carry
// it take the focus from Tab only, so a click never leaves it behind.
namespace FocusRing {

void paint(QPainter &painter, const QRectF &outline, qreal radius, const QColor &fill);

// Rings `owner` while `control` (the owner itself, or a field inside it)
// has the focus: for the toolkit's own buttons and for the boxes around a
// text field, which paint no ring themselves.
void attach(QWidget *owner, qreal radius, const QColor &fill, QWidget *control = nullptr);

} // namespace FocusRing
