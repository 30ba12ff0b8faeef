#pragma once

#include <QMargins>

// How the header arranges its storage card, mode card and profile tile in
// the width it has.
struct HeaderLayout {
    enum class Arrangement {
        // One row of the full forms; the storage card takes the free width.
        fullRow,
        // One row of the compact forms; storage and mode card share 3 to 2.
        compactRow,
        // The storage card above a row of the mode card and the profile tile.
        stacked,
    };

    static constexpr int fullRowFrom = 1380;
    static constexpr int compactRowFrom = 880;
    static constexpr int widePaddingFrom = 1040;

    Arrangement arrangement = Arrangement::fullRow;
    QMargins padding;

    bool isCompact() const { return arrangement != Arrangement::fullRow; }
    // Between the cards.
    int spacing() const { return isCompact() ? 12 : 20; }

    static HeaderLayout forWidth(int width);
};
