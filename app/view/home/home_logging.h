#pragma once

#include <QLoggingCategory>

// The developer log of the home page and its record dialogs.
Q_DECLARE_LOGGING_CATEGORY(lcHome)
