/*
 * Paints one tile of the Create New dialog from a RecordKindStyle: a tinted, bordered rounded
 * card, a focus ring while it has focus, the kind's icon on a square of its colour, and the create
 * label below it.
 */
#include "view/home/create_option_tile.h"

#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>

CreateOptionTile::CreateOptionTile(const RecordKindStyle &style, QWidget *parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setText(style.createLabel);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The height is fixed at 128 while the width expands to share its grid column; sizeHint gives
    // 200 as the natural width.
    setFixedHeight(128);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CreateOptionTile::sizeHint() const
{
    return QSize(200, 128);
}

void CreateOptionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_style.color;
    tint.setAlphaF(0.10);
    QColor border = m_style.color;
    border.setAlphaF(0.30);
    p.setPen(QPen(border, 1.5));
    p.setBrush(tint);
    // The rect is inset by half the 1.5 px pen, so the whole border stays inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
    if (hasFocus())
        FocusRing::paint(p, QRectF(rect()), 16, tint);

    // The square is centred across the tile and 20 px from its top; on a 200 px tile it spans x 72
    // to 128.
    const QRectF square((width() - 56) / 2.0, 20, 56, 56);
    p.setPen(Qt::NoPen);
    p.setBrush(m_style.color);
    p.drawRoundedRect(square, 14, 14);
    // The 28 px icon sits 14 px in from each side of the 56 px square, so it is centred in it.
    p.drawPixmap(QPointF(square.left() + 14, square.top() + 14),
                 tintedPixmap(m_style.icon, Qt::white, 28, devicePixelRatioF()));

    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(QColor(0x04, 0x12, 0x27));
    // The label band starts 10 px under the square (y 86) and is 24 px high, so it ends at 110 of
    // the 128.
    p.drawText(QRectF(0, square.bottom() + 10, width(), 24), Qt::AlignCenter, m_style.createLabel);
}
