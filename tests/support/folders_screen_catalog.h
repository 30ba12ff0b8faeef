#pragma once

#include "support/screen_catalog.h"

// The record folders page's pictures over a seeded device tree: its rows,
// a hovered row, a selection with its bar, the empty state, the
// placeholders, both snack bars, the create and edit dialogs (wide, narrow,
// with a refused name) and both delete dialogs.
QList<ScreenShot> folderScreens();
