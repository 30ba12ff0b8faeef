#pragma once

// How a record grid is laid out: the home page's at a page width, or the
// legacy list's.
struct GridConfig {
    int columns;
    int cardHeight;
    // Between rows and between columns.
    int spacing = 20;

    bool operator==(const GridConfig &) const = default;
};
