/*
 * Paints a rounded fill, and a one-pixel outline when a valid outline colour was given.
 */
#include "view/init_screen/tinted_box.h"

#include <QPainter>
#include <QPainterPath>

TintedBox::TintedBox(const QColor &fill, qreal radius, const QColor &outline, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_outline(outline)
    , m_radius(radius)
{
}

void TintedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the 1 px stroke on pixel centres, so the outline stays inside the
    // widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    painter.fillPath(shape, m_fill);
    if (m_outline.isValid()) {
        painter.setPen(QPen(m_outline, 1));
        painter.drawPath(shape);
    }
}
