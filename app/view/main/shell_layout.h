#pragma once

#include <QMargins>

// How the main view lays out its sidebar and its column of header and page
// area at a given width.
struct ShellLayout {
    // Widths below this are compact.
    static constexpr int compactBelow = 1280;

    bool compact = false;
    // What the sidebar is given: always collapsed when compact.
    bool sidebarExpanded = true;
    // Between the header and the page area.
    int headerGap = 20;
    // Around the column of header and page area (none at the left).
    QMargins columnPadding;

    static ShellLayout forWidth(int width, bool isSidebarExpanded);
};
