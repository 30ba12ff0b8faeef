/*
 * Holds the fixed texts and icon names for both tabs and hands them out by index.
 */
#include "view/sync/sync_tabs.h"

#include <array>

const SyncTabInfo &SyncTabInfo::of(int index)
{
    // Built once on the first call; entries are in index order, cloud first and then wifi.
    static const std::array<SyncTabInfo, count> tabs{{
        {QStringLiteral("Cloud Sync"), QStringLiteral("Firebase Storage"),
         QStringLiteral("Sync files from Firebase cloud storage"), QStringLiteral("cloud"), QStringLiteral("cloud_sync")},
        {QStringLiteral("WiFi Sync"), QStringLiteral("Local Network"),
         QStringLiteral("Transfer files directly over local network"), QStringLiteral("wifi"),
         QStringLiteral("wifi_tethering")},
    }};
    // Out-of-range indexes are clamped: −1 gives the cloud entry, 5 gives the wifi entry.
    return tabs[size_t(qBound(0, index, count - 1))];
}
