/*
 * Paints one filter choice as a rounded card: a coloured tile holding the kind's white icon, its
 * label, and a check or empty circle at the right end. The style and the selected flag are fixed
 * at construction. paintEvent reads them to pick the border width, fill, font weight and mark
 * colour.
 */
#include "view/home/filter_option_row.h"

#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>

FilterOptionRow::FilterOptionRow(const RecordKindStyle &style, bool selected, QWidget *parent)
    : QAbstractButton(parent)
    , m_style(style)
    , m_selected(selected)
{
    setText(style.filterLabel);
    setCursor(Qt::PointingHandCursor);
    // TabFocus means only keyboard tabbing gives focus, so the focus ring shows for keyboard use
    // and not after a click.
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize FilterOptionRow::sizeHint() const
{
    return QSize(352, 60);
}

void FilterOptionRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal dpr = devicePixelRatioF();
    QColor tint = m_style.color;
    tint.setAlphaF(0.10);
    const qreal border = m_selected ? 2 : 1;
    p.setPen(QPen(m_selected ? m_style.color : QColor(0xD0, 0xD5, 0xDD), border));
    p.setBrush(m_selected ? tint : QColor(0xF5, 0xF6, 0xF8));
    // The rect is inset by half the pen width so the stroke stays inside the widget: a 2 px border
    // shrinks it by 1 px on each side.
    p.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 12, 12);
    if (hasFocus())
        FocusRing::paint(p, QRectF(rect()), 12, Qt::white);

    // A 36 px tile centred vertically: at height 60 its top is (60 - 36) / 2 = 12. The 20 px icon
    // drawn 8 px in sits centred in the tile.
    const QRectF tile(14, (height() - 36) / 2.0, 36, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(m_style.color);
    p.drawRoundedRect(tile, 10, 10);
    p.drawPixmap(QPointF(tile.left() + 8, tile.top() + 8), tintedPixmap(m_style.icon, Qt::white, 20, dpr));

    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(m_selected ? QFont::DemiBold : QFont::Medium);
    p.setFont(f);
    p.setPen(QColor(0x04, 0x12, 0x27));
    // The text starts 14 px after the tile's right edge at 50, so at x 64. Its width, width() -
    // 110, ends it at width - 46, clear of the 22 px mark that starts at width - 36.
    p.drawText(QRectF(tile.right() + 14, 0, width() - tile.right() - 60, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_style.filterLabel);

    const QString mark = m_selected ? QStringLiteral(":/home/icons/check_circle.svg") : QStringLiteral(":/home/icons/circle.svg");
    // The mark sits 14 px from the right edge and is centred vertically: (60 - 22) / 2 = 19.
    p.drawPixmap(QPointF(width() - 14 - 22, (height() - 22) / 2.0),
                 tintedPixmap(mark, m_selected ? m_style.color : QColor(0xB0, 0xB8, 0xC4), 22, dpr));
}
