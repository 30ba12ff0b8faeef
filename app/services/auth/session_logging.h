#pragma once

#include <QLoggingCategory>

// The developer log of the session: token store, unauthorised handling and
// the identity session. It never carries a token or a password.
Q_DECLARE_LOGGING_CATEGORY(lcSession)
