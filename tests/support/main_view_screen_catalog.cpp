/*
 * Lists the main-view screenshots: each has a name, a window size, a builder that makes the screen
 * in a window and, for some, a step run on the built screen. Every builder puts a Navigator into
 * the window with a DesktopMainView pushed as its page, over HomeServices that are deleted when
 * the navigator is destroyed. The variants differ in their services: seeded, empty, or seeded with
 * a sync folder whose path is stored in the preferences.
 */
#include "support/main_view_screen_catalog.h"

#include "framework/navigator.h"
#include "framework/page_route.h"
#include "support/home_screen_catalog.h"
#include "support/home_services.h"
#include "view/main/desktop_main_view.h"
#include "view/main/mode_card.h"
#include "view/main/modern_header.h"
#include "view/main/modern_sidebar.h"
#include "view/main/sidebar_item.h"
#include "widgets/toggle_switch.h"

#include "platform/preferences.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>

namespace {

// A navigator holding a main view over `services`, which live as long as
// the navigator.
QWidget *mainViewOver(QWidget *window, HomeServices *services)
{
    services->drive->updatePage(1);
    auto *navigator = new Navigator(window);
    // The services have no QObject parent, so this connection is what frees them. The navigator is
    // a child of window, so destroying the window ends both.
    QObject::connect(navigator, &QObject::destroyed, [services] { delete services; });
    (void)navigator->push(new PageRoute(new DesktopMainView));
    return navigator;
}

QWidget *mainView(QWidget *window)
{
    return mainViewOver(window, seededHomeServices());
}

// A doctor without records: the home page's empty state.
QWidget *emptyMainView(QWidget *window)
{
    return mainViewOver(window, new HomeServices);
}

// Records synced into a sync folder, with the local folder of one of them.
QWidget *syncedMainView(QWidget *window)
{
    HomeServices *services = seededHomeServices();
    // The sync folder sits under the services' config folder. The local folder created below is
    // named after the record with id 1: its name, a dash, then the id.
    const QString sync = services->config.filePath(QStringLiteral("sync"));
    QDir().mkpath(sync + QStringLiteral("/Anna Lopez-1"));
    QFile list(sync + QStringLiteral("/patients_data.json"));
    // A failed open is ignored, and the shot is then made with the folder but without the record
    // list.
    if (list.open(QIODevice::WriteOnly)) {
        // Three records of three use cases. The third has neither a registration date nor a phone.
        list.write(R"([{"id":1,"name_of_patient":"Anna Lopez","useCase":"doctor","phone_of_patient":"+49 30 551000",)"
                   R"("date_of_registration":"2024-05-01"},)"
                   R"({"id":2,"name_of_patient":"Summer camp","useCase":"personal_photos","date_of_registration":"2024-07-12"},)"
                   R"({"id":3,"name_of_patient":"Blood pressure log","useCase":"excel"}])");
    }
    // The preference is global and nothing here resets it, so shots made later in the run see this
    // sync path too.
    prefs().setString(QStringLiteral("cloud_sync_path"), sync);
    return mainViewOver(window, services);
}

void switchToOffline(QWidget *screen)
{
    screen->findChild<DesktopMainView *>()->header()->modeCard()->modeSwitch()->click();
}

DesktopMainView *viewIn(QWidget *screen)
{
    return screen->findChild<DesktopMainView *>();
}

} // namespace

QList<ScreenShot> mainViewScreens()
{
    QList<ScreenShot> shots;
    // The same seeded view at three widths, all 860 px high. The width goes into the name, so 1280
    // gives main-view-1280.
    for (const int width : {1100, 1280, 1920})
        shots.append({QStringLiteral("main-view-%1").arg(width), QSize(width, 860), mainView});
    // The step clicks the sidebar's toggle after the view is built, so the shot shows the sidebar
    // collapsed.
    shots.append({QStringLiteral("main-view-collapsed-1440"), QSize(1440, 860), mainView, [](QWidget *screen) {
                      viewIn(screen)->sidebar()->toggleButton()->click();
                  }});
    // Clicking the Logout item is what opens the dialog this shot shows.
    shots.append({QStringLiteral("main-view-logout-dialog"), QSize(1280, 860), mainView, [](QWidget *screen) {
                      viewIn(screen)->sidebar()->item(QStringLiteral("Logout"))->click();
                  }});
    shots.append({QStringLiteral("main-view-offline-1280"), QSize(1280, 860), mainView, switchToOffline});
    shots.append({QStringLiteral("main-view-offline-synced-1280"), QSize(1280, 820), syncedMainView, switchToOffline});
    // The default window and the narrowest main window.
    shots.append({QStringLiteral("main-view-empty-1280x820"), QSize(1280, 820), emptyMainView});
    shots.append({QStringLiteral("main-view-empty-1100x700"), QSize(1100, 700), emptyMainView});
    shots.append({QStringLiteral("main-view-800x600"), QSize(800, 600), mainView});
    return shots;
}
