#pragma once

#include <QLoggingCategory>

// The developer log of the main view: its shell, sidebar and header.
Q_DECLARE_LOGGING_CATEGORY(lcMainView)
