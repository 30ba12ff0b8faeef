#pragma once

#include <QString>

#include <stdexcept>

// A failure the system raises itself. Its text is "Exception: " followed by
// the message, wherever it is shown or logged.
class AppException : public std::runtime_error {
public:
    explicit AppException(const QString &message);

    const QString &message() const { return m_message; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    QString m_message;
};
