#pragma once

#include "support/screen_catalog.h"

#include <QList>

// The local folders page (13) and the local files page (14) over a sample
// record folder on the disk: the folders page plain, with a selection and
// copies running, and empty; the files page wide and compact, with
// thumbnails, and with its tasks dialog open. Each shot brings its own
// scope, copy-job manager and files.
QList<ScreenShot> localPagesScreenShots();
