#pragma once

#include "support/home_services.h"
#include "support/test_window.h"
#include "view/main/desktop_main_view.h"

#include <gtest/gtest.h>

// A shown window for main views, on top of the services.
class MainViewTest : public HomeServices, public ::testing::Test {
protected:
    // A new main view as the only page of the window, `width` px wide.
    DesktopMainView *showMainView(int width = 1280);
    void resizeWindow(int width);
    // The screen of the top route, or nothing.
    QWidget *topScreen() const;
    // Whether the sidebar has reached its width and the header and the page
    // area stand beside it.
    static bool laidOut(DesktopMainView *view);

    TestWindow window{QSize(1280, 820)};
};
