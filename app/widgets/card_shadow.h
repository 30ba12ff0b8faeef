#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// A soft shadow under a rounded box, painted from a small cached blurred
// image stretched in nine pieces, so a card's shadow costs a few blits and
// never an off-screen render of the card.
class CardShadow {
public:
    // Paints the shadow of `box` (corner `radius`) blurred by `blur` pixels,
    // black at `opacity`, moved down by `offsetY`.
    static void paint(QPainter &painter, const QRectF &box, qreal radius, int blur, qreal opacity, qreal offsetY);
    // How far the shadow reaches outside the box.
    static int reach(int blur, qreal offsetY);
};
