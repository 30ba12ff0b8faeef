#pragma once

#include "support/screen_catalog.h"

#include <QList>

// Adds the record dialogs' pictures to `shots`: the patient, event and
// research dialogs empty, with their messages and editing a record, the
// date picker, the disease dialogs and page 2, over seeded fakes.
void addRecordScreens(QList<ScreenShot> &shots);
