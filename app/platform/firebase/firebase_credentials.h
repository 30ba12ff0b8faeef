#pragma once

#include <QCoroTask>
#include <QString>

// The identity token that authorises cloud storage and database requests.
class FirebaseCredentials {
public:
    virtual ~FirebaseCredentials() = default;

    // The current identity token, refreshed first when it is about to expire;
    // empty when nobody is signed in (requests then go without a credential).
    virtual QCoro::Task<QString> idToken() = 0;
};
