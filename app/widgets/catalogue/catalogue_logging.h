#pragma once

#include <QLoggingCategory>

// The developer log of the catalogue pages, their dialogs and the export.
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
