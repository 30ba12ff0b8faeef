/*
 * A fixed-height widget that expands sideways and paints a rounded track, with a rounded fill over
 * it from the left. The fill's width follows value. The setters only store their value and
 * schedule a repaint.
 */
#include "widgets/tasks/task_progress_bar.h"

#include "widgets/tasks/task_panel_palette.h"

#include <QPainter>

TaskProgressBar::TaskProgressBar(int height, const QColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_track(TaskPanelPalette::track)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double TaskProgressBar::value() const
{
    return m_value;
}

void TaskProgressBar::setValue(double value)
{
    // Values outside 0 to 1 are clamped, e.g. 1.4 becomes 1, so the fill never runs past the
    // track.
    value = qBound(0.0, value, 1.0);
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QColor TaskProgressBar::fill() const
{
    return m_fill;
}

void TaskProgressBar::setFill(const QColor &fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
}

void TaskProgressBar::setTrack(const QColor &track)
{
    m_track = track;
    update();
}

void TaskProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = rect();
    const qreal radius = track.height() / 2;
    painter.setBrush(m_track);
    painter.drawRoundedRect(track, radius, radius);
    // At zero only the track shows.
    if (m_value <= 0)
        return;
    QRectF filled = track;
    // The fill is at least as wide as it is high. So 0.01 on a 200 × 8 bar draws an 8 px round dot
    // rather than a 2 px sliver with clipped ends.
    filled.setWidth(qMax(track.height(), track.width() * m_value));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(filled, radius, radius);
}
