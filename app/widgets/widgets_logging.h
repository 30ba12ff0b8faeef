#pragma once

#include <QLoggingCategory>

// The developer log of the shared screen elements and helpers.
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)
