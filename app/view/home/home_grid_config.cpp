/*
 * Maps a width to a GridConfig and a side padding by inclusive thresholds. For example, 1200 gives
 * {2, 238} and 24 px.
 */
#include "view/home/home_grid_config.h"

namespace HomeLayout {

GridConfig _gridConfigForWidth(int width)
{
    if (width >= 1520)
        return {3, 244};
    if (width >= 1180)
        return {2, 238};
    return {1, 232};
}

int sidePaddingForWidth(int width)
{
    if (width >= 1200)
        return 24;
    if (width >= 900)
        return 20;
    return 16;
}

} // namespace HomeLayout
