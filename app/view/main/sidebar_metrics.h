#pragma once

// The sizes of the sidebar for a window width and its expanded choice.
struct SidebarMetrics {
    // Below this window width the sidebar takes its smaller sizes.
    static constexpr int smallBelow = 1320;
    static constexpr int expandedWidth = 260;

    int panelWidth = expandedWidth;
    // Kept free around the panel.
    int margin = 16;
    int brandTile = 48;
    int brandIcon = 26;

    static SidebarMetrics forWindow(int windowWidth, bool expanded);
};
