#pragma once

#include "support/screen_catalog.h"

#include <QList>

// The tasks panel open over a page: without jobs, with copies running and
// waiting, and with finished and failed jobs. Each shot brings its own
// scope, copy-job manager and source files, and holds its running copies
// part-way until the shot is destroyed.
QList<ScreenShot> tasksScreenShots();
