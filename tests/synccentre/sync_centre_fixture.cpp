/*
 * Implements the sync-centre fixture's helpers: pushing a page route into the test window's
 * navigator, finding the current tab and the top confirmation, clicking an answer, reading the
 * snack bar, and driving the Wi-Fi tab through connecting and choosing a destination. Each action
 * ends with settle, so posted work and deferred deletions have run before the next check.
 */
#include "synccentre/sync_centre_fixture.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "view/sync/cloud_sync_tab.h"
#include "view/sync/connection_card.h"
#include "view/sync/desktop_sync_screen.h"
#include "view/sync/folder_selector.h"
#include "view/sync/wifi_sync_tab.h"
#include "widgets/action_button.h"
#include "widgets/dialog_action_button.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

DesktopSyncScreen *SyncCentreTest::showPage(int width)
{
    resizeWindow(width);
    page = new DesktopSyncScreen;
    (void)window.navigator->push(new PageRoute(page));
    settle();
    return page;
}

void SyncCentreTest::resizeWindow(int width)
{
    window.window.resize(width, window.window.height());
    settle();
}

void SyncCentreTest::settle()
{
    // Three turns let events posted while handling earlier events run too. Deferred deletions are
    // sent explicitly because processEvents does not run them outside a running event loop.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

CloudSyncTab *SyncCentreTest::cloudTab() const
{
    // `page` is a QPointer, so it reads null once the page is deleted. The cast gives null when
    // the current tab is of another kind.
    return page ? qobject_cast<CloudSyncTab *>(page->currentTab()) : nullptr;
}

WifiSyncTab *SyncCentreTest::wifiTab() const
{
    return page ? qobject_cast<WifiSyncTab *>(page->currentTab()) : nullptr;
}

ConfirmDialog *SyncCentreTest::dialog() const
{
    auto *route = qobject_cast<DialogRoute *>(window.navigator->topRoute());
    return route ? qobject_cast<ConfirmDialog *>(route->screen()) : nullptr;
}

bool SyncCentreTest::answer(bool confirm)
{
    ConfirmDialog *shown = dialog();
    if (!shown)
        return false;
    // The cast gives both branches one type.
    QTest::mouseClick(confirm ? static_cast<QWidget *>(shown->confirmButton()) : shown->cancelButton(), Qt::LeftButton);
    settle();
    return true;
}

std::optional<QString> SyncCentreTest::snackText() const
{
    SnackBar *bar = SnackBar::current(window.navigator);
    return bar ? std::optional<QString>(bar->text()) : std::nullopt;
}

std::optional<SnackBar::Kind> SyncCentreTest::snackKind() const
{
    SnackBar *bar = SnackBar::current(window.navigator);
    return bar ? std::optional<SnackBar::Kind>(bar->kind()) : std::nullopt;
}

void SyncCentreTest::connectPhone(int patients)
{
    WifiSyncTab *tab = wifiTab();
    ASSERT_NE(tab, nullptr);
    // Requests are counted beforehand, so the wait sees a new patient-list request rather than one
    // left over from an earlier connection.
    const size_t lists = phone.requestsTo("GET", "/api/patients").size();
    tab->connectionCard()->addressField()->setText(phone.hostText());
    tab->connectionCard()->connectButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.requestsTo("GET", "/api/patients").size() > lists; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->patients().size() == patients; }, 5000));
    settle();
}

QString SyncCentreTest::chooseWifiDestination()
{
    const QString destination = folder(QStringLiteral("phone import"));
    dialogs.answer({destination});
    wifiTab()->destinationCard()->browseButton()->click();
    settle();
    return destination;
}

void SyncCentreTest::waitForWifiSync()
{
    ASSERT_TRUE(QTest::qWaitFor([this] { return wifiTab() && !wifiTab()->isSyncing(); }, 10000));
    settle();
}
