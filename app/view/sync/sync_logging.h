#pragma once

#include <QLoggingCategory>

// The developer log of the sync centre.
Q_DECLARE_LOGGING_CATEGORY(lcSyncCentre)
