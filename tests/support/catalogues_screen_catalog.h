#pragma once

#include "support/screen_catalog.h"

// The disease library (page 4), the categories (page 5) and a category's
// fields (page 51) in the main view: their rows, a hovered row, a search
// without matches, the empty states, a failed load with Retry, and the
// category and field dialogs.
QList<ScreenShot> catalogueScreens();
