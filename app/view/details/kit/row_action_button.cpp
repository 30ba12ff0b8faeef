#include "view/details/kit/row_action_button.h"

#include "utils/colors.h"
#include "widgets/tinted_pixmap.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>

namespace {

// Every visible row draws the same few icons: each tint is made once.
QPixmap cachedTint(const QIcon &icon, const QColor &color, int size, qreal ratio)
{
    const QString key = QStringLiteral("kit-action:%1:%2:%3:%4")
                            .arg(icon.cacheKey())
                            .arg(color.rgba())
                            .arg(size)
                            .arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = tintedPixmap(icon, color, size, ratio);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace

int RowActionButton::side(const KitStyle &style)
{
    return style.actionButton.iconSize + 2 * style.actionButton.padding;
}

QColor RowActionButton::iconColor(const QColor &accent, qreal hover)
{
    return blend(KitColors::slate400, accent, hover);
}

void RowActionButton::paint(QPainter &painter, const QPointF &topLeft, const QIcon &icon, const QColor &accent,
                         qreal hover, const KitStyle &style)
{
    const KitStyle::ActionButton &look = style.actionButton;
    const qreal s = side(style);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (hover > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(accent, 0.10 * hover));
        painter.drawRoundedRect(QRectF(topLeft, QSizeF(s, s)), look.radius, look.radius);
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(topLeft + QPointF(look.padding, look.padding),
                       cachedTint(icon, iconColor(accent, hover), look.iconSize, ratio));
    painter.restore();
}
