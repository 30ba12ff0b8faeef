#pragma once

#include <QLoggingCategory>

// The developer log of the settings page.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
