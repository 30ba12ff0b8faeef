#pragma once

#include "support/screen_catalog.h"

// The spreadsheet editor with a sheet of text and picture columns, the
// editor after a failed read, the Add New Column dialog over it, and the
// spreadsheet dialog creating and editing a record.
QList<ScreenShot> excelScreens();
