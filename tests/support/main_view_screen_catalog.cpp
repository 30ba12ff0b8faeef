#include "support/main_view_screen_catalog.h"

#include "framework/navigator.h"
#include "framework/page_route.h"
#include "support/home_screen_catalog.h"
#include "support/home_services.h"
#include "view/main/desktop_main_view.h"
#include "view/main/mode_card.h"
#include "view/main/mode_switch.h"
#include "view/main/modern_header.h"
#include "view/main/modern_sidebar.h"
#include "view/main/sidebar_item.h"

#include <QAbstractButton>

namespace {

// A navigator holding a main view over seeded fakes; the fakes live as long
// as the navigator.
QWidget *mainView(QWidget *window)
{
    HomeServices *services = seededHomeServices();
    services->drive->updatePage(1);
    auto *navigator = new Navigator(window);
    QObject::connect(navigator, &QObject::destroyed, [services] { delete services; });
    (void)navigator->push(new PageRoute(new DesktopMainView));
    return navigator;
}

DesktopMainView *viewIn(QWidget *screen)
{
    return screen->findChild<DesktopMainView *>();
}

} // namespace

QList<ScreenShot> mainViewScreens()
{
    QList<ScreenShot> shots;
    for (const int width : {1100, 1280, 1920})
        shots.append({QStringLiteral("main-view-%1").arg(width), QSize(width, 860), mainView});
    shots.append({QStringLiteral("main-view-collapsed-1440"), QSize(1440, 860), mainView, [](QWidget *screen) {
                      viewIn(screen)->sidebar()->toggleButton()->click();
                  }});
    shots.append({QStringLiteral("main-view-logout-dialog"), QSize(1280, 860), mainView, [](QWidget *screen) {
                      viewIn(screen)->sidebar()->item(QStringLiteral("Logout"))->click();
                  }});
    shots.append({QStringLiteral("main-view-offline-1280"), QSize(1280, 860), mainView, [](QWidget *screen) {
                      viewIn(screen)->header()->modeCard()->modeSwitch()->click();
                  }});
    return shots;
}
