/*
 * Paints a rounded button in one colour. A translucent black layer darkens it while hovered or
 * pressed, and the focus ring goes on top while it has the focus. Hover events only trigger a
 * repaint; the look comes from isDown, underMouse and hasFocus at paint time.
 */
#include "widgets/ink_button.h"

#include "widgets/focus_ring.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

InkButton::InkButton(const QColor &fill, qreal radius, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_fill(fill)
    , m_radius(radius)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

QColor InkButton::fill() const
{
    return m_fill;
}

qreal InkButton::radius() const
{
    return m_radius;
}

void InkButton::adoptContent(QWidget *content)
{
    // Without this, content children would take the presses and hover that the button itself must
    // receive.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void InkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The radius is capped at half the shorter side: a radius of 20 on a 120 × 32 button becomes
    // 16, a pill.
    const qreal r = qMin(m_radius, qMin(width(), height()) / 2.0);
    shape.addRoundedRect(QRectF(rect()), r, r);
    painter.fillPath(shape, m_fill);

    // The ink: a shade over the fill while the pointer rests on or presses it.
    int shade = 0;
    if (isDown())
        shade = 40;
    else if (underMouse())
        shade = 14;
    if (shade > 0)
        painter.fillPath(shape, QColor(0, 0, 0, shade));
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), r, m_fill);
}

bool InkButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}
