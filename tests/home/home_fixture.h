#pragma once

#include "support/home_services.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

class DesktopHome;

// A shown window whose navigator holds one page.
class HomeTest : public HomeServices, public ::testing::Test {
protected:
    // A home page `width` px wide as the window's only route, after its first
    // load has ended.
    DesktopHome *showHome(int width = 1280);
    QWidget *topScreen() const;

    TestWindow window{QSize(1280, 820)};
};
