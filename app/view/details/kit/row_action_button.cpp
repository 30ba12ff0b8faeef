/*
 * Static helpers that size, colour and draw a row action button for painted lists, sharing one
 * style so size and drawing agree.
 */
#include "view/details/kit/row_action_button.h"

#include "utils/colors.h"
#include "widgets/tinted_pixmap.h"

#include <QPaintDevice>
#include <QPainter>

int RowActionButton::side(const KitStyle &style)
{
    // For example, the square is the icon plus its padding on both sides.
    return style.actionButton.iconSize + 2 * style.actionButton.padding;
}

QColor RowActionButton::iconColor(const QColor &accent, qreal hover)
{
    // Hover 0 gives plain slate grey, hover 1 gives the full accent, and values between give a
    // blend.
    return blend(KitColors::slate400, accent, hover);
}

void RowActionButton::paint(QPainter &painter, const QPointF &topLeft, const QString &iconPath, const QColor &accent,
                         qreal hover, const KitStyle &style)
{
    const KitStyle::ActionButton &look = style.actionButton;
    const qreal s = side(style);
    // Save and restore keep the caller's pen, brush and hints unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // At rest no tint is drawn at all; when fully hovered the tint reaches 10 % of the accent.
    if (hover > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(accent, 0.10 * hover));
        painter.drawRoundedRect(QRectF(topLeft, QSizeF(s, s)), look.radius, look.radius);
    }
    // A painter with no device falls back to ratio 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(topLeft + QPointF(look.padding, look.padding),
                       tintedPixmap(iconPath, iconColor(accent, hover), look.iconSize, ratio));
    painter.restore();
}
