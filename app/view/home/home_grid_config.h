#pragma once

// How the home page lays out its grid at a page width.
struct GridConfig {
    int columns;
    int cardHeight;

    bool operator==(const GridConfig &) const = default;
};

namespace HomeLayout {
inline constexpr int gridSpacing = 20;
inline constexpr int verticalPadding = 24;
// The widths inside the side padding at which the header and the search row
// take their wide forms.
inline constexpr int wideHeaderFrom = 900;
inline constexpr int oneRowSearchFrom = 980;

GridConfig _gridConfigForWidth(int width);
int sidePaddingForWidth(int width);
} // namespace HomeLayout
