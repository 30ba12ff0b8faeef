#include "widgets/focus_ring.h"

#include "widgets/emphasis_animation.h"

#include <QPainter>

namespace {
constexpr qreal ringWidth = 2;
} // namespace

void FocusRing::paint(QPainter &painter, const QRectF &outline, qreal radius, const QColor &fill)
{
    const bool dark = fill.alphaF() > 0.5f && fill.lightnessF() < 0.5f;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(dark ? QColor(Qt::white) : EmphasisAnimation::ink(), ringWidth));
    // The pen's middle, a ring width inside the outline.
    const QRectF ring = outline.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
    const qreal r = qMax<qreal>(0, radius - ringWidth);
    painter.drawRoundedRect(ring, r, r);
    painter.restore();
}
