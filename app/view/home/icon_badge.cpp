/*
 * Fills a rounded square with the look's fill and draws the icon tinted and centred on it. setLook
 * also fixes the widget's size to the look's size, so the size always follows the current look.
 */
#include "view/home/icon_badge.h"

#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPainterPath>

IconBadge::IconBadge(const QIcon &icon, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
{
    // Going through setLook sets both m_look and the fixed size before the first paint.
    setLook(look);
}

void IconBadge::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void IconBadge::setLook(const Look &look)
{
    m_look = look;
    setFixedSize(look.size, look.size);
    update();
}

void IconBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_look.radius, m_look.radius);
    painter.fillPath(shape, m_look.fill);

    const QPixmap symbol = tintedPixmap(m_icon, m_look.iconColor, m_look.iconSize, devicePixelRatioF());
    // Centres the icon: a 40 px badge with a 24 px icon puts its corner at (8, 8).
    const QPointF corner((width() - m_look.iconSize) / 2.0, (height() - m_look.iconSize) / 2.0);
    painter.drawPixmap(corner, symbol);
}
