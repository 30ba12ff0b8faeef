#pragma once

#include <QLoggingCategory>

// The developer log of the record and disease dialogs.
Q_DECLARE_LOGGING_CATEGORY(lcAdd)
