#pragma once

#include "support/screen_catalog.h"

#include <QList>

class HomeServices;

// Adds the home page's pictures to `shots`: the record cards of each kind
// (normal, narrow and hovered), the page wide and narrow over a seeded fake
// server, a type filter with its empty state, a failed load, the filter and
// "Create New" dialogs and the delete dialog.
void addHomeScreens(QList<ScreenShot> &shots);

// The signed-in services over fakes with eight records of every kind; the
// caller owns them.
HomeServices *seededHomeServices();
