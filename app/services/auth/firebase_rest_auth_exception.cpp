/*
 * Builds the runtime_error text from the code and the message, and keeps both for callers.
 */
#include "services/auth/firebase_rest_auth_exception.h"

FirebaseRestAuthException::FirebaseRestAuthException(const QString &code, const QString &message)
    : std::runtime_error(QStringLiteral("FirebaseRestAuthException(%1): %2").arg(code, message).toStdString())
    , m_code(code)
    , m_message(message)
{
}
