#pragma once

#include "platform/firebase/firebase_credentials.h"

// Credentials that hand out a fixed identity token ("" for none).
class StaticCredentials : public FirebaseCredentials {
public:
    explicit StaticCredentials(QString token = QString())
        : m_token(std::move(token))
    {
    }

    void setToken(const QString &token) { m_token = token; }
    // A copy: QCoro moves from a non-const lvalue given to co_return.
    QCoro::Task<QString> idToken() override { co_return QString(m_token); }

private:
    QString m_token;
};
