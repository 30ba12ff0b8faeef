#pragma once

#include "wifi_sync/wifi_sync_client.h"

#include <QDateTime>

#include <functional>

// What the sync centre's tabs are made with: the phone's port and the
// Wi-Fi client's time limits, the search for phones on the local networks,
// and the clock of the last-sync times. The app root's scope may hold one
// (tests do); otherwise the defaults serve.
struct SyncCentreSetup {
    int wifiPort = WifiSyncProtocol::defaultPort;
    WifiSyncTimeouts wifiTimeouts{};
    std::function<QCoro::Task<QStringList>()> discover = [] { return WifiSyncClient::discoverDevices(); };
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // The scope's setup, or the defaults.
    static const SyncCentreSetup &current();
    // "2024-05-01 14:03": the minute a sync ended, on the 24-hour clock.
    QString lastSyncText() const;
};
