#pragma once

#include "support/screen_catalog.h"

// The folder files page's pictures over a seeded device folder: its rows
// with picture previews and kind tiles, a hovered row, a selection with its
// bar, the empty and no-results states, and the rename and delete
// dialogs.
QList<ScreenShot> folderFilesScreens();
