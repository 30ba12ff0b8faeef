#pragma once

#include <QString>

#include <stdexcept>

// A refusal of the identity service. `code` and `message` are both the
// service's whole error message ("EMAIL_EXISTS", "WEAK_PASSWORD : ..."),
// or fixed texts when the answer named none. The text is
// "FirebaseRestAuthException(<code>): <message>".
class FirebaseRestAuthException : public std::runtime_error {
public:
    FirebaseRestAuthException(const QString &code, const QString &message);

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    QString m_code;
    QString m_message;
};
