/*
 * Builds the sync centre and settings-page shots. Every factory goes through `over`, which creates
 * a fresh set of fake services, fills the phone and the cloud with sample patients and files,
 * selects a drive page, and pushes the page onto a new Navigator. The services are deleted when
 * that navigator is destroyed. Prepare steps reach the services only through the file-level
 * `syncServices`, so they rely on shots being built and prepared one at a time. The helpers click
 * through the real widgets and wait for each state, up to five seconds per wait.
 */
#include "support/sync_screen_catalog.h"

#include "framework/navigator.h"
#include "framework/page_route.h"
#include "support/sync_centre_services.h"
#include "view/main/desktop_main_view.h"
#include "view/main/session_logout.h"
#include "view/settings/desktop_settings_page.h"
#include "view/settings/quick_action_tile.h"
#include "view/sync/cloud_sync_tab.h"
#include "view/sync/connection_card.h"
#include "view/sync/desktop_sync_screen.h"
#include "view/sync/folder_selector.h"
#include "view/sync/folders_card.h"
#include "view/sync/option_tile.h"
#include "view/sync/patient_chip.h"
#include "view/sync/start_sync_button.h"
#include "view/sync/wifi_sync_tab.h"
#include "widgets/action_button.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_action_button.h"
#include "widgets/toggle_switch.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

// The services of the shot being made; they live as long as its navigator.
QPointer<Navigator> currentNavigator;
// Set by `over` and reset to null when its navigator is destroyed. The prepare steps dereference
// it without checking.
SyncCentreServices *syncServices = nullptr;

// Five patients, the last one with no fileCount.
const char *const patientsJson = R"({"patients":[
    {"name":"Anna Lopez","fileCount":12},{"name":"Bob Meyer","fileCount":4},{"name":"Carla Novak","fileCount":27},
    {"name":"David Okafor","fileCount":1},{"name":"Elena Petrov"}]})";

// `page` goes to the drive's updatePage. The default is 1; the main-view shots pass 3 for the sync
// centre and 6 for settings.
QWidget *over(QWidget *window, const std::function<QWidget *()> &makePage, int page = 1)
{
    auto *services = new SyncCentreServices;
    services->phone.setPatients(patientsJson);
    for (const char *path : {"patients/Anna Lopez/scan-01.jpg", "patients/Anna Lopez/scan-02.jpg",
                             "patients/Bob Meyer/report.pdf", "patients/Carla Novak/xray.png"})
        services->phone.addFile(path, std::string(180000, 'x'));
    services->phone.useTreeOfFiles();
    // A search answers with the fake phone's own address, so the Wi-Fi tab can find it.
    services->discovered = {services->phone.hostText()};
    // Cloud files are stored under the doctor's id as a prefix, each one 2048 bytes.
    for (const char *path : {"Anna Lopez/.keep", "Anna Lopez/scan.pdf", "Bob Meyer/.keep", "Bob Meyer/notes.txt"})
        services->put(StorageBackend::cloud, QStringLiteral("%1/%2").arg(services->doctorId).arg(QString::fromUtf8(path)),
                      QByteArray(2048, 'd'));
    services->drive->updatePage(page);
    auto *navigator = new Navigator(window);
    currentNavigator = navigator;
    syncServices = services;
    // The check leaves the pointer alone if a later `over` has already replaced it, so only the
    // pointer to this set of services is cleared before they are deleted.
    QObject::connect(navigator, &QObject::destroyed, [services] {
        if (syncServices == services)
            syncServices = nullptr;
        delete services;
    });
    (void)navigator->push(new PageRoute(makePage()));
    return navigator;
}

QWidget *syncCentre(QWidget *window)
{
    return over(window, [] { return new DesktopSyncScreen; });
}

QWidget *settings(QWidget *window)
{
    return over(window, [] { return new DesktopSettingsPage(&SessionLogout::run); });
}

QWidget *mainViewOnSyncCentre(QWidget *window)
{
    return over(window, [] { return new DesktopMainView; }, 3);
}

QWidget *mainViewOnSettings(QWidget *window)
{
    return over(window, [] { return new DesktopMainView; }, 6);
}

// Finds the first child of type T at any depth, or returns null if there is none.
template <class T>
T *find(QWidget *screen)
{
    return screen->findChild<T *>();
}

// A timeout is ignored, so the shot is still taken after five seconds even if `done` never became
// true.
void settle(const std::function<bool()> &done)
{
    (void)QTest::qWaitFor(done, 5000);
}

// Index 1 is the tab that this file's shots treat as Wi-Fi. The 300 ms wait gives the switch time
// to show.
void openWifiTab(QWidget *screen)
{
    find<DesktopSyncScreen>(screen)->chooseTab(1);
    QTest::qWait(300);
}

// The dialog's answer must be queued before the click, because the browse button asks the fake
// chooser. The folder lies inside the temporary parent and is not created yet.
void chooseDestination(QWidget *screen, FolderSelector *selector)
{
    syncServices->dialogs.answer({syncServices->folder(QStringLiteral("Vandro Sync/Phone import"))});
    selector->browseButton()->click();
    (void)screen;
}

// The order is required. The address is typed only after the search has stopped scanning, and a
// destination is chosen only after the phone has listed its patients.
void connectPhone(QWidget *screen)
{
    openWifiTab(screen);
    auto *tab = find<WifiSyncTab>(screen);
    tab->connectionCard()->discoverButton()->click();
    settle([tab] { return !tab->isScanning(); });
    tab->connectionCard()->addressField()->setText(syncServices->phone.hostText());
    tab->connectionCard()->connectButton()->click();
    settle([tab] { return !tab->patients().isEmpty(); });
    chooseDestination(screen, tab->destinationCard());
}

// The dialog is searched for from the top-level window rather than from the screen.
void clickConfirm(QWidget *screen)
{
    settle([screen] { return find<ConfirmDialog>(screen->window()) != nullptr; });
    find<ConfirmDialog>(screen->window())->confirmButton()->click();
}

} // namespace

void addSyncScreens(QList<ScreenShot> &shots)
{
    // Wide and compact layouts at 1280 and 1000 pixels. The connected shot is 1100 pixels high so
    // the extra cards fit.
    for (const int width : {1280, 1000}) {
        shots.append({QStringLiteral("sync-centre-cloud-%1").arg(width), QSize(width, 860), syncCentre});
        shots.append({QStringLiteral("sync-centre-wifi-%1").arg(width), QSize(width, 860), syncCentre, openWifiTab});
        shots.append({QStringLiteral("sync-centre-wifi-connected-%1").arg(width), QSize(width, 1100), syncCentre,
                      connectPhone});
    }
    // Stops right after the click, so the picture shows the confirmation that the sync button
    // brings up.
    shots.append({QStringLiteral("sync-centre-cloud-confirm"), QSize(1280, 860), syncCentre, [](QWidget *screen) {
                      auto *tab = find<CloudSyncTab>(screen);
                      chooseDestination(screen, tab->folderSelector());
                      tab->syncButton()->click();
                  }});
    // After confirming, waits until syncing has stopped and a last-sync text is present.
    shots.append({QStringLiteral("sync-centre-cloud-done"), QSize(1280, 860), syncCentre, [](QWidget *screen) {
                      auto *tab = find<CloudSyncTab>(screen);
                      chooseDestination(screen, tab->folderSelector());
                      tab->syncButton()->click();
                      clickConfirm(screen);
                      settle([tab] { return !tab->isSyncing() && !tab->lastSync().isEmpty(); });
                  }});
    // The phone is scripted to hold its answers to download requests, so the sync stays in
    // progress. The step waits until at least one request is held, then scrolls the tab to its
    // bottom.
    shots.append({QStringLiteral("sync-centre-wifi-syncing"), QSize(1280, 1100), syncCentre, [](QWidget *screen) {
                      connectPhone(screen);
                      TransferAnswer held;
                      held.holdBeforeAnswer = true;
                      syncServices->phone.script("GET", "/api/download", held, 2);
                      auto *tab = find<WifiSyncTab>(screen);
                      tab->syncButton()->click();
                      settle([] { return syncServices->phone.heldCount() > 0; });
                      QScrollBar *scroll = tab->findChild<QScrollArea *>()->verticalScrollBar();
                      scroll->setValue(scroll->maximum());
                  }});
    // The delete option is turned on before syncing, so the picture shows the question asked
    // before the phone deletes anything.
    shots.append({QStringLiteral("sync-centre-wifi-delete-confirm"), QSize(1280, 860), syncCentre, [](QWidget *screen) {
                      connectPhone(screen);
                      auto *tab = find<WifiSyncTab>(screen);
                      tab->deleteOption()->toggle()->click();
                      tab->syncButton()->click();
                  }});
    // The chips count what the phone holds once it deleted Anna Lopez's files.
    shots.append({QStringLiteral("sync-centre-wifi-after-delete"), QSize(1280, 1100), syncCentre, [](QWidget *screen) {
                      syncServices->phone.usePatientsOfFiles();
                      connectPhone(screen);
                      auto *tab = find<WifiSyncTab>(screen);
                      for (PatientChip *chip : tab->foldersCard()->chips()) {
                          if (chip->name() != QLatin1String("Anna Lopez"))
                              chip->click();
                      }
                      tab->deleteOption()->toggle()->click();
                      tab->syncButton()->click();
                      clickConfirm(screen);
                      settle([tab] { return !tab->isSyncing() && tab->patients().first().fileCount == 0; });
                  }});
    shots.append({QStringLiteral("sync-centre-in-main-view-1600"), QSize(1600, 900), mainViewOnSyncCentre});
    // The settings page at three window widths, 1280, 984 and 800, over the same services.
    shots.append({QStringLiteral("settings-1280"), QSize(1280, 860), settings});
    // The page area of the main view at its narrowest window.
    shots.append({QStringLiteral("settings-984"), QSize(984, 860), settings});
    shots.append({QStringLiteral("settings-800"), QSize(800, 860), settings});
    // Low windows, where the page scrolls inside the main view's rounded card.
    shots.append({QStringLiteral("settings-in-main-view-1280x700"), QSize(1280, 700), mainViewOnSettings});
    shots.append({QStringLiteral("settings-in-main-view-1100x600"), QSize(1100, 600), mainViewOnSettings});
    // The folder is chosen through the fake dialog, and only then is the backend switched to the
    // device.
    shots.append({QStringLiteral("settings-offline-sync-folder"), QSize(1280, 860), settings, [](QWidget *screen) {
                      auto *page = find<DesktopSettingsPage>(screen);
                      syncServices->dialogs.answer({syncServices->appSupport.path()});
                      page->chooseFolderButton()->click();
                      syncServices->useBackend(StorageBackend::device);
                  }});
    // Each dialog shot only clicks its tile, so the dialog is open when the window is grabbed.
    shots.append({QStringLiteral("settings-logout-dialog"), QSize(1280, 860), settings, [](QWidget *screen) {
                      find<DesktopSettingsPage>(screen)->logoutTile()->click();
                  }});
    shots.append({QStringLiteral("settings-delete-dialog"), QSize(1280, 860), settings, [](QWidget *screen) {
                      find<DesktopSettingsPage>(screen)->deleteTile()->click();
                  }});
}
