#pragma once

#include <QLoggingCategory>

// The developer log of the record pages (folders and files) and their
// dialogs.
Q_DECLARE_LOGGING_CATEGORY(lcDetails)
