/*
 * Paints a rounded box from its Look; setLook stores a new look and schedules a repaint.
 */
#include "widgets/rounded_panel.h"

#include <QPainter>
#include <QPainterPath>

RoundedPanel::RoundedPanel(const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
{
}

RoundedPanel::RoundedPanel(QWidget *parent)
    : RoundedPanel(Look(), parent)
{
}

void RoundedPanel::setLook(const Look &look)
{
    m_look = look;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by half a pixel so the one-pixel border is drawn wholly inside the widget instead of
    // being half clipped at its edges.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_look.radius, m_look.radius);
    painter.fillPath(shape, m_look.fill);
    if (m_look.border.alpha() > 0) {
        painter.setPen(QPen(m_look.border, 1));
        painter.drawPath(shape);
    }
}
