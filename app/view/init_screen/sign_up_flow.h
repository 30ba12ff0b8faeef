#pragma once

#include <QCoroTask>
#include <QString>

class FirebaseRestAuthException;

// A whole sign-up, apart from any screen: the account at the identity
// service, the doctor's registration with the REST server, and the server
// token it returns. It signs nobody in and writes no preference. It runs to
// its end even when the screen that started it has gone.
class SignUpFlow {
public:
    struct Outcome {
        bool registered = false;
        QString errorText; // what the form shows when not registered
    };

    // `name` and `email` are sent trimmed, `password` as typed. Never throws.
    static QCoro::Task<Outcome> run(QString name, QString email, QString password);

    // The text shown for a refusal of the identity service.
    static QString identityErrorText(const FirebaseRestAuthException &error);
};
