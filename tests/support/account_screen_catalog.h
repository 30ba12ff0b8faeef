#pragma once

#include "support/screen_catalog.h"

#include <QList>

// Adds the account screens to `shots`: sign-in, sign-up and password reset,
// each wide and narrow, and the states worth looking at (check messages and
// an error, the sign-up success dialog, the reset confirmation).
void addAccountScreens(QList<ScreenShot> &shots);
