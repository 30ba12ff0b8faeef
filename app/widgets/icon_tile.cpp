/*
 * Paints a fixed-size rounded tile with its Look's fill and a centred icon tinted in the Look's
 * colour; setIcon and setLook only store the value and repaint.
 */
#include "widgets/icon_tile.h"

#include "widgets/tinted_pixmap.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

IconTile::IconTile(const QIcon &icon, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
{
    setLook(look);
}

void IconTile::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void IconTile::setLook(const Look &look)
{
    m_look = look;
    // The size is fixed, so layouts cannot stretch the tile.
    setFixedSize(look.size, look.size);
    update();
}

QBrush IconTile::diagonalGradient(const QColor &from, const QColor &to)
{
    QLinearGradient gradient(0, 0, 1, 1);
    // ObjectMode maps 0 to 1 onto the filled path's bounds, so the gradient spans a tile of any
    // size.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return QBrush(gradient);
}

void IconTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_look.radius, m_look.radius);
    painter.fillPath(shape, m_look.fill);

    const QPixmap symbol = tintedPixmap(m_icon, m_look.iconColor, m_look.iconSize, devicePixelRatioF());
    // A 48 px tile with a 24 px icon puts the icon's corner at (12, 12).
    const QPointF corner((width() - m_look.iconSize) / 2.0, (height() - m_look.iconSize) / 2.0);
    painter.drawPixmap(corner, symbol);
}
