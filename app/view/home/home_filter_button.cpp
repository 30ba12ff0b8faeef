/*
 * A 56 px square button. It paints a rounded white card that turns light grey under the mouse, a
 * centred filter icon, and a focus ring while focused. After setMarked(true) it also paints a
 * small dot at the top right.
 */
#include "view/home/home_filter_button.h"

#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>

HomeFilterButton::HomeFilterButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedSize(56, 56);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Filter by Type"));
    // WA_Hover delivers hover events, so the widget repaints when the pointer enters or leaves and
    // the underMouse() fill takes effect.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
}

void HomeFilterButton::setMarked(bool marked)
{
    m_marked = marked;
    // Repaints at once so the dot appears or disappears without waiting for another event.
    update();
}

QSize HomeFilterButton::sizeHint() const
{
    return QSize(56, 56);
}

void HomeFilterButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE2, 0xE8, 0xF0), 1));
    p.setBrush(underMouse() ? QColor(0xF8, 0xFA, 0xFC) : QColor(Qt::white));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    if (hasFocus())
        FocusRing::paint(p, QRectF(rect()), 16, Qt::white);
    const int icon = 24;
    p.drawPixmap((width() - icon) / 2, (height() - icon) / 2,
                 tintedPixmap(QStringLiteral(":/home/icons/filter.svg"), QColor(0x04, 0x12, 0x27), icon,
                              devicePixelRatioF()));
    if (m_marked) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3D, 0x5A, 0x80));
        // A 10 px dot whose right edge is 12 px in and whose top is 12 px down: at width 56 it
        // spans x 34 to 44.
        p.drawEllipse(QRectF(width() - 12 - 10, 12, 10, 10));
    }
}
