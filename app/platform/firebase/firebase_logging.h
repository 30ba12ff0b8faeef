#pragma once

#include <QLoggingCategory>

// The developer log of the cloud storage and database clients.
Q_DECLARE_LOGGING_CATEGORY(lcFirebase)
