/*
 * Derives the shell's spacing from the width; for example, width 1200 is compact, which collapses
 * the sidebar and gives a gap of 16 and padding of 16.
 */
#include "view/main/shell_layout.h"

ShellLayout ShellLayout::forWidth(int width, bool isSidebarExpanded)
{
    ShellLayout layout;
    layout.compact = width < compactBelow;
    layout.sidebarExpanded = !layout.compact && isSidebarExpanded;
    layout.headerGap = layout.compact ? 16 : 20;
    const int edge = layout.compact ? 16 : 24;
    layout.columnPadding = QMargins(0, 16, edge, edge);
    return layout;
}
