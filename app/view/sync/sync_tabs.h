#pragma once

#include <QString>

// The sync centre's two tabs, by index: what their entries and the header
// show.
struct SyncTabInfo {
    static constexpr int cloud = 0;
    static constexpr int wifi = 1;
    static constexpr int count = 2;

    QString title;
    QString sidebarSubtitle;
    QString headerSubtitle;
    QString icon;       // of the sidebar item and the compact button
    QString headerIcon; // at the right of the wide header

    static const SyncTabInfo &of(int index);
};
