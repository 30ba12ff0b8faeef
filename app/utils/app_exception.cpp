/*
 * Keeps the bare message for message() and puts the prefixed text in what().
 */
#include "utils/app_exception.h"

AppException::AppException(const QString &message)
    : std::runtime_error(QStringLiteral("Exception: %1").arg(message).toStdString())
    , m_message(message)
{
}
