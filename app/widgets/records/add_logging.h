#pragma once

#include <QLoggingCategory>

// The developer log of the record dialogs and of what the record pages
// share (the grid's pictures, a record's deletion, the list's reload).
Q_DECLARE_LOGGING_CATEGORY(lcAdd)
