#pragma once

#include <QCoroTask>
#include <QString>

class FirebaseRestAuthException;

// The request for a password-reset mail, apart from any screen. Nothing is
// stored and nothing is logged.
class PasswordResetFlow {
public:
    struct Outcome {
        bool sent = false;
        QString errorText; // what the form shows when not sent
    };

    // `email` is sent trimmed. Never throws.
    static QCoro::Task<Outcome> run(QString email);

    // The text shown for a refusal of the authentication service.
    static QString errorText(const FirebaseRestAuthException &error);
};
