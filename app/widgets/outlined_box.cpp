/*
 * Draws a white rounded box scaled about the centre of its resting box, which is the widget
 * rectangle divided by EmphasisAnimation's emphasised scale. The animation supplies the scale, the
 * border width and the border colour at paint time.
 */
#include "widgets/outlined_box.h"

#include "widgets/emphasis_animation.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

QRectF OutlinedBox::restingRect(const QRectF &widgetRect)
{
    const QSizeF size = widgetRect.size() / EmphasisAnimation::emphasisedScale;
    QRectF box(QPointF(0, 0), size);
    box.moveCenter(widgetRect.center());
    return box;
}

int OutlinedBox::widgetHeightFor(qreal boxHeight)
{
    // Rounding up keeps the widget tall enough for the box at its largest.
    return int(std::ceil(boxHeight * EmphasisAnimation::emphasisedScale));
}

void OutlinedBox::paint(QPainter &painter, const QRectF &widgetRect, const EmphasisAnimation &emphasis)
{
    const QRectF resting = restingRect(widgetRect);
    const qreal scale = emphasis.scale();
    QRectF box(QPointF(0, 0), resting.size() * scale);
    box.moveCenter(resting.center());

    const qreal border = emphasis.borderWidth();
    // The stroke lies inside the box.
    const QRectF stroke = box.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const qreal r = radius * scale;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(emphasis.borderColor(), border));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(stroke, r, r);
    painter.restore();
}
