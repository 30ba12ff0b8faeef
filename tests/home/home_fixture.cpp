/*
 * Shows a DesktopHome as a pushed page once its first load has signalled, and reads back the
 * screen on top of the navigator.
 */
#include "home/home_fixture.h"

#include "framework/page_route.h"
#include "framework/route.h"
#include "view/home/desktop_home.h"

#include <QCoreApplication>
#include <QSignalSpy>

DesktopHome *HomeTest::showHome(int width)
{
    window.window.resize(width, window.window.height());
    auto *home = new DesktopHome;
    // The spy is made before the push so a load that ends during the push is still caught.
    QSignalSpy loaded(home, &DesktopHome::recordsLoaded);
    (void)window.navigator->push(new PageRoute(home));
    EXPECT_TRUE(loaded.wait(60000));
    QCoreApplication::processEvents();
    return home;
}

QWidget *HomeTest::topScreen() const
{
    Route *top = window.navigator->topRoute();
    return top ? top->screen() : nullptr;
}
