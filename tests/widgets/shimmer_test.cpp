/*
 * Checks the shared shimmer clock and the shimmer painter. The clock is one shared instance that
 * runs while any object is subscribed, and destroying a subscriber unsubscribes it. The painter
 * test draws onto an offscreen image and reads its pixels back.
 */
#include "widgets/shimmer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ShimmerClock, RunsOnlyWhileSomebodyShowsAPlaceholder)
{
    ShimmerClock &clock = ShimmerClock::shared();
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    clock.subscribe(first.get());
    clock.subscribe(second.get());
    EXPECT_TRUE(clock.isRunning());
    int ticks = 0;
    const auto counting = QObject::connect(&clock, &ShimmerClock::tick, [&ticks] { ++ticks; });
    // Waits up to 2000 ms for more than two ticks, which arrive only while the clock runs.
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks > 2; }, 2000));
    QObject::disconnect(counting);

    clock.unsubscribe(first.get());
    EXPECT_TRUE(clock.isRunning());
    second.reset(); // a viewer that goes away unsubscribes itself
    EXPECT_FALSE(clock.isRunning());
    // Once the last subscriber is gone, the phase reads 0 again.
    EXPECT_EQ(clock.phase(), 0.0);
}

TEST(Shimmer, TheHighlightSweepsFromLeftToRight)
{
    QImage canvas(200, 20, QImage::Format_RGB32);
    const QRectF area(0, 0, 200, 20);
    QPainterPath shape;
    shape.addRect(area);
    auto brightestColumn = [&](qreal phase) {
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        shimmer::paint(painter, shape, area, phase);
        painter.end();
        int best = 0;
        // Scans row 10, the middle of the 20 px strip, for the brightest column; with strict > a
        // tie keeps the leftmost.
        for (int x = 0; x < canvas.width(); ++x)
            if (qGray(canvas.pixel(x, 10)) > qGray(canvas.pixel(best, 10)))
                best = x;
        return best;
    };
    const int early = brightestColumn(0.35);
    const int late = brightestColumn(0.65);
    EXPECT_LT(early, late);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    shimmer::paint(painter, shape, area, 0.0);
    painter.end();
    // At phase 0 the middle column shows the plain base colour, so no highlight lies there.
    EXPECT_EQ(QColor(canvas.pixel(100, 10)), shimmer::base);
}

} // namespace
