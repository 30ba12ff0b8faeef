/*
 * Tests ResponsiveWatcher, which reports through isNarrow() and narrowChanged whether the window
 * around a widget is narrow. One test walks a width table across the threshold; the other moves a
 * widget into another window.
 */
#include "framework/responsive_watcher.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(ResponsiveWatcherTest, ReportsOnlyWhenTheWindowCrossesTheThreshold)
{
    QWidget window;
    window.resize(1000, 600);
    auto *screen = new QWidget(&window);
    auto *watcher = new ResponsiveWatcher(screen);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(watcher->isNarrow());
    QSignalSpy flips(watcher, &ResponsiveWatcher::narrowChanged);

    struct Step {
        int width;
        int flipsAfter;
        bool narrow;
    };
    // Each step gives a width, the number of flips expected by then, and the narrow state. 850
    // stays wide and 849 turns narrow, so the threshold lies between them; going back to 850 flips
    // to wide again.
    const Step steps[] = {{900, 0, false}, {850, 0, false}, {849, 1, true}, {700, 1, true}, {850, 2, false}};
    for (const Step &step : steps) {
        window.resize(step.width, 600);
        QTRY_COMPARE(window.width(), step.width);
        EXPECT_EQ(flips.count(), step.flipsAfter) << "at width " << step.width;
        EXPECT_EQ(watcher->isNarrow(), step.narrow) << "at width " << step.width;
    }
    EXPECT_EQ(flips.at(0).at(0).toBool(), true);
    EXPECT_EQ(flips.at(1).at(0).toBool(), false);
}

TEST(ResponsiveWatcherTest, FollowsTheWindowAWidgetIsMovedInto)
{
    QWidget narrow;
    narrow.resize(600, 400);
    narrow.show();
    auto *screen = new QWidget;
    screen->resize(1200, 400);
    auto *watcher = new ResponsiveWatcher(screen);
    EXPECT_FALSE(watcher->isNarrow()) << "on its own the widget is its window";

    QSignalSpy flips(watcher, &ResponsiveWatcher::narrowChanged);
    // Reparenting into the 600-wide window flips the watcher to narrow at once, checked without
    // waiting.
    screen->setParent(&narrow);
    screen->show();
    EXPECT_TRUE(watcher->isNarrow());
    EXPECT_EQ(flips.count(), 1);

    narrow.resize(1000, 400);
    QTRY_COMPARE(flips.count(), 2);
    EXPECT_FALSE(watcher->isNarrow());
}

} // namespace
