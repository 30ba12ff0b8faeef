/*
 * Picks the arrangement and padding by width thresholds; for example, width 1000 gives compactRow
 * with 16 px padding.
 */
#include "view/main/header_layout.h"

HeaderLayout HeaderLayout::forWidth(int width)
{
    HeaderLayout layout;
    if (width >= fullRowFrom)
        layout.arrangement = Arrangement::fullRow;
    else if (width >= compactRowFrom)
        layout.arrangement = Arrangement::compactRow;
    else
        layout.arrangement = Arrangement::stacked;
    layout.padding = width < widePaddingFrom ? QMargins(16, 16, 16, 16) : QMargins(24, 20, 24, 20);
    return layout;
}
