#pragma once

#include <QLoggingCategory>

// The developer log of the local folders and local files pages.
Q_DECLARE_LOGGING_CATEGORY(lcLocal)
