#pragma once

#include "support/screen_catalog.h"

// The main view's pictures: the shell at 1100, 1280 and 1920 px, collapsed,
// offline and with the logout dialog open. The first one made sets up the
// shared objects the main view looks up, over fakes on 127.0.0.1, for the
// rest of the run.
QList<ScreenShot> mainViewScreens();
