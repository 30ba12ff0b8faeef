/*
 * One looping animation runs from 0 to 1 every periodMs while any viewer is subscribed, emitting
 * tick at each step; viewers read phase() and hand it to shimmer::paint to place the highlight
 * band.
 */
#include "widgets/shimmer.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

ShimmerClock &ShimmerClock::shared()
{
    // A QPointer, so the clock is made again if the application object that owns it has been
    // destroyed.
    static QPointer<ShimmerClock> clock;
    if (!clock)
        clock = new ShimmerClock(QCoreApplication::instance());
    return *clock;
}

ShimmerClock::ShimmerClock(QObject *parent)
    : QObject(parent)
{
    m_sweep.setStartValue(0.0);
    m_sweep.setEndValue(1.0);
    m_sweep.setDuration(periodMs);
    // A loop count of -1 repeats the sweep until stop() is called.
    m_sweep.setLoopCount(-1);
    connect(&m_sweep, &QVariantAnimation::valueChanged, this, &ShimmerClock::tick);
}

void ShimmerClock::subscribe(QObject *viewer)
{
    if (!viewer || m_viewers.contains(viewer))
        return;
    m_viewers.insert(viewer);
    // A destroyed viewer removes itself, so a widget that never unsubscribes still lets the clock
    // stop.
    connect(viewer, &QObject::destroyed, this, [this, viewer] { unsubscribe(viewer); });
    update();
}

void ShimmerClock::unsubscribe(QObject *viewer)
{
    if (!m_viewers.remove(viewer))
        return;
    disconnect(viewer, &QObject::destroyed, this, nullptr);
    update();
}

qreal ShimmerClock::phase() const
{
    return isRunning() ? m_sweep.currentValue().toReal() : 0.0;
}

bool ShimmerClock::isRunning() const
{
    return m_sweep.state() == QAbstractAnimation::Running;
}

void ShimmerClock::update()
{
    if (m_viewers.isEmpty())
        m_sweep.stop();
    else if (!isRunning())
        m_sweep.start();
}

namespace shimmer {

void paint(QPainter &painter, const QPainterPath &shapes, const QRectF &area, qreal phase)
{
    // The band is as wide as the area and travels from fully left of it to
    // fully right of it.
    const qreal width = area.width();
    // Example: with an area 100 wide at left 0, phase 0 puts the band at -100..0, phase 0.5 at
    // 0..100 and phase 1 at 100..200.
    const qreal left = area.left() - width + phase * 2 * width;
    QLinearGradient band(QPointF(left, area.top()), QPointF(left + width, area.bottom()));
    band.setColorAt(0.0, base);
    band.setColorAt(0.35, base);
    band.setColorAt(0.5, highlight);
    band.setColorAt(0.65, base);
    band.setColorAt(1.0, base);
    band.setSpread(QGradient::PadSpread);
    painter.fillPath(shapes, band);
}

} // namespace shimmer
