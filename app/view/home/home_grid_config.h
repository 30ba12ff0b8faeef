#pragma once

namespace HomeLayout {
inline constexpr int gridSpacing = 20;
} // namespace HomeLayout

// How a record grid is laid out: the home page's at a page width, or the
// legacy list's.
struct GridConfig {
    int columns;
    int cardHeight;
    // Between rows and between columns.
    int spacing = HomeLayout::gridSpacing;

    bool operator==(const GridConfig &) const = default;
};

namespace HomeLayout {
inline constexpr int verticalPadding = 24;
// The widths inside the side padding at which the header and the search row
// take their wide forms.
inline constexpr int wideHeaderFrom = 900;
inline constexpr int oneRowSearchFrom = 980;

GridConfig _gridConfigForWidth(int width);
int sidePaddingForWidth(int width);
} // namespace HomeLayout
