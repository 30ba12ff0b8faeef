#pragma once

#include <QLoggingCategory>

// The developer log of the account screens. It never carries a password,
// an identity token or a server token.
Q_DECLARE_LOGGING_CATEGORY(lcAccount)
