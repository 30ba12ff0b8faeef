/*
 * Paints an icon button whose rounded square fades in from transparent slate by hover progress,
 * and draws the icon tinted slate at the style's icon size.
 */
#include "view/details/kit/hover_icon_button.h"

#include "utils/colors.h"
#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>

HoverIconButton::HoverIconButton(const KitStyle &style, const QIcon &icon, const QString &tooltip, QWidget *parent)
    : KitButton(parent)
    , m_style(style.hoverIconButton)
{
    setIcon(icon);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    // Fixed to its hint, which is the icon size plus padding on both sides: 22 + 2 × 12 = 46 px
    // square in the folders preset.
    setFixedSize(sizeHint());
}

QSize HoverIconButton::sizeHint() const
{
    const int side = m_style.iconSize + 2 * m_style.padding;
    return QSize(side, side);
}

void HoverIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal hover = hoverProgress();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The outline is drawn only when hoverBorder is set and the hover has begun, and its opacity
    // follows the hover progress just like the fill.
    painter.setPen(m_style.hoverBorder && hover > 0 ? QPen(withOpacity(KitColors::slate200, hover), 1) : Qt::NoPen);
    painter.setBrush(withOpacity(KitColors::slate100, hover));
    painter.drawRoundedRect(box, m_style.radius, m_style.radius);
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), m_style.radius, Qt::white);
    const QPixmap glyph = tintedPixmap(icon(), KitColors::slate600, m_style.iconSize, devicePixelRatioF());
    painter.drawPixmap(QPointF(m_style.padding, m_style.padding), glyph);
}
