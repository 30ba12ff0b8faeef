#pragma once

#include "support/screen_catalog.h"

#include <QList>

// The sync centre's and the settings page's pictures over fakes on
// 127.0.0.1: page 3 on each tab in the wide and the compact layout, the
// cloud tab's confirmation and finished copy, the Wi-Fi tab connected to a
// fake phone, syncing and asking before the phone deletes files, the page
// inside the main view, and page 6 online, offline, narrow and with its
// dialogs.
void addSyncScreens(QList<ScreenShot> &shots);
