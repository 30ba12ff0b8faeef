/*
 * Implements the main-view fixture's helpers: resizing the window, pushing a new main view as a
 * route, reading the top route's screen, and checking that the sidebar and the areas beside it
 * have finished laying out.
 */
#include "mainview/main_view_fixture.h"

#include "framework/page_route.h"
#include "framework/route.h"
#include "view/main/modern_header.h"
#include "view/main/modern_sidebar.h"
#include "view/main/page_host.h"

#include <QCoreApplication>

DesktopMainView *MainViewTest::showMainView(int width)
{
    // The resize comes before the push, so the view is built into a window that already has
    // `width`.
    resizeWindow(width);
    auto *view = new DesktopMainView;
    (void)window.navigator->push(new PageRoute(view));
    QCoreApplication::processEvents();
    return view;
}

void MainViewTest::resizeWindow(int width)
{
    window.window.resize(width, window.window.height());
    QCoreApplication::processEvents();
}

QWidget *MainViewTest::topScreen() const
{
    Route *top = window.navigator->topRoute();
    return top ? top->screen() : nullptr;
}

bool MainViewTest::laidOut(DesktopMainView *view)
{
    const ModernSidebar *sidebar = view->sidebar();
    return sidebar->shownPanelWidth() == sidebar->metrics().panelWidth
           && view->header()->geometry().left() == sidebar->width()
           && view->pageHost()->geometry().left() == sidebar->width();
}
