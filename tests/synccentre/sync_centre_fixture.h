#pragma once

#include "support/qstring_printer.h"
#include "support/sync_centre_services.h"
#include "support/test_window.h"
#include "widgets/confirm_dialog.h"
#include "widgets/snack_bar.h"

#include <QPointer>
#include <QString>
#include <gtest/gtest.h>

#include <optional>

class CloudSyncTab;
class DesktopSyncScreen;
class WifiSyncTab;

// A shown window holding a sync centre page over the fakes.
class SyncCentreTest : public SyncCentreServices, public ::testing::Test {
protected:
    // A new page as the only route of the window, `width` px wide.
    DesktopSyncScreen *showPage(int width = 1280);
    void resizeWindow(int width);
    // Runs the deferred work: refreshes and the deletions of closed tabs.
    static void settle();

    CloudSyncTab *cloudTab() const;
    WifiSyncTab *wifiTab() const;

    // The confirmation shown now, or nothing.
    ConfirmDialog *dialog() const;
    // Answers the confirmation shown now; false when there is none.
    bool answer(bool confirm);

    // The snack bar shown now: its text, or nothing.
    std::optional<QString> snackText() const;
    std::optional<SnackBar::Kind> snackKind() const;

    // Types the phone's address and presses "Connect"; waits until the
    // patient list of `patients` entries has arrived.
    void connectPhone(int patients);
    // The Wi-Fi tab's destination, chosen through "Browse".
    QString chooseWifiDestination();
    // Waits until no sync runs in the Wi-Fi tab.
    void waitForWifiSync();

    TestWindow window{QSize(1280, 900)};
    QPointer<DesktopSyncScreen> page;
};
