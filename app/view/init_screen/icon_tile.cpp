/*
 * Paints a fixed-size rounded tile with a fill brush and a tinted symbol centred on it. The look
 * is stored whole. setSizes changes only its size, icon size and radius, fixes the widget to that
 * square and schedules a repaint.
 */
#include "view/init_screen/icon_tile.h"

#include "view/init_screen/account_style.h"
#include "widgets/tinted_pixmap.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

IconTile::IconTile(const QString &iconName, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_icon(AccountStyle::icon(iconName))
{
    // setSizes fixes the widget's size. The whole look is then stored, adding the fill and icon
    // colour with the same sizes.
    setSizes(look.size, look.iconSize, look.radius);
    m_look = look;
}

void IconTile::setSizes(int size, int iconSize, qreal radius)
{
    m_look.size = size;
    m_look.iconSize = iconSize;
    m_look.radius = radius;
    setFixedSize(size, size);
    update();
}

QBrush IconTile::logoGradient()
{
    QLinearGradient gradient(0, 0, 1, 1);
    // In object mode, 0 to 1 spans the bounding box of the shape being filled, so the gradient
    // runs corner to corner on a tile of any size.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, AccountStyle::brandBlue);
    gradient.setColorAt(1, AccountStyle::lightBlue);
    return QBrush(gradient);
}

void IconTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_look.radius, m_look.radius);
    painter.fillPath(shape, m_look.fill);

    // The tinted symbol is rebuilt on every paint at the widget's current pixel ratio.
    const QPixmap symbol = tintedPixmap(m_icon, m_look.iconColor, m_look.iconSize, devicePixelRatioF());
    // Example: a 48 px tile with a 24 px symbol puts the symbol's corner at (12, 12).
    const QPointF corner((width() - m_look.iconSize) / 2.0, (height() - m_look.iconSize) / 2.0);
    painter.drawPixmap(corner, symbol);
}
