/*
 * Chooses the sidebar's sizes: below 1320 the smaller set, and a collapsed width of 76 instead of
 * 88.
 */
#include "view/main/sidebar_metrics.h"

SidebarMetrics SidebarMetrics::forWindow(int windowWidth, bool expanded)
{
    const bool small = windowWidth < smallBelow;
    SidebarMetrics metrics;
    metrics.panelWidth = expanded ? expandedWidth : (small ? 76 : 88);
    metrics.margin = small ? 12 : 16;
    metrics.brandTile = small ? 44 : 48;
    metrics.brandIcon = small ? 23 : 26;
    return metrics;
}
