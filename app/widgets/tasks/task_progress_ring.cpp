/*
 * A fixed square widget that paints a full track circle. Over it goes a round-capped arc from
 * twelve o'clock, sweeping value times a full turn.
 */
#include "widgets/tasks/task_progress_ring.h"

#include "widgets/tasks/task_panel_palette.h"

#include <QPainter>

namespace {
constexpr qreal strokeWidth = 2.5;
}

TaskProgressRing::TaskProgressRing(int size, const QColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
{
    setFixedSize(size, size);
}

double TaskProgressRing::value() const
{
    return m_value;
}

void TaskProgressRing::setValue(double value)
{
    // Clamped to 0 to 1, so the arc never sweeps more than one turn.
    value = qBound(0.0, value, 1.0);
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void TaskProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the stroke so the pen's outer edge stays inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(strokeWidth / 2, strokeWidth / 2, -strokeWidth / 2, -strokeWidth / 2);
    painter.setPen(QPen(TaskPanelPalette::track, strokeWidth));
    painter.drawEllipse(ring);
    // The sweep is negative to turn clockwise: 0.25 gives −1440 sixteenths, a quarter turn.
    QPen arc(m_fill, strokeWidth);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts angles in 1/16 degree, counter-clockwise from three o'clock.
    painter.drawArc(ring, 90 * 16, -int(m_value * 360 * 16));
}
