#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

class FirebaseRestAuthException;

// A whole sign-in, apart from any screen: the identity token for the
// address and password, the REST server's desktop login, and the session it
// leaves behind (the server token, the preferences "doctorId", "logged_in"
// and "userName", and the identity session for the cloud requests). It
// runs to its end even when the screen that started it has gone.
class SignInFlow {
public:
    struct Outcome {
        bool signedIn = false;
        QString errorText; // what the form shows when not signed in
    };

    // `email` is sent trimmed, `password` as typed; `keepLoggedIn` is read
    // when "logged_in" is written. Never throws.
    static QCoro::Task<Outcome> run(QString email, QString password, std::shared_ptr<const bool> keepLoggedIn);

    // The text shown for a refusal of the identity service.
    static QString identityErrorText(const FirebaseRestAuthException &error);

    static inline const QString genericError = QStringLiteral("Something went wrong. Please try again.");
};
