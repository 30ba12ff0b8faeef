/*
 * Checks that Responsive treats widths below 850 as narrow and 850 itself as wide, and that
 * isMobile goes by the width of the widget's window, not its own size, and is false for null.
 */
#include "utils/responsive.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(Responsive, WidthBreakpointCountsEqualAsWide)
{
    EXPECT_TRUE(Responsive::isNarrow(849.5));
    EXPECT_FALSE(Responsive::isNarrow(850));
    EXPECT_FALSE(Responsive::isNarrow(1920));
}

TEST(Responsive, FollowsTheWindowOfTheWidget)
{
    QWidget window;
    auto *child = new QWidget(&window);
    child->resize(100, 100);
    window.resize(849, 600);
    EXPECT_TRUE(Responsive::isMobile(child));
    window.resize(850, 600);
    EXPECT_FALSE(Responsive::isMobile(child));
    EXPECT_FALSE(Responsive::isMobile(nullptr));
}

} // namespace
