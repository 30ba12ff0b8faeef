#pragma once

#include "widgets/records/record_grid_config.h"

namespace HomeLayout {
inline constexpr int verticalPadding = 24;
// The widths inside the side padding at which the header and the search row
// take their wide forms.
inline constexpr int wideHeaderFrom = 900;
inline constexpr int oneRowSearchFrom = 980;

GridConfig _gridConfigForWidth(int width);
int sidePaddingForWidth(int width);
} // namespace HomeLayout
