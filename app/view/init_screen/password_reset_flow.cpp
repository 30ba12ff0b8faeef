/*
 * Asks the identity service for a password-reset mail and turns the result into an Outcome, sent
 * on success or else a text for the form, so callers need no try block.
 */
#include "view/init_screen/password_reset_flow.h"

#include "platform/firebase/firebase_app.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/firebase_rest_auth_exception.h"
#include "view/init_screen/sign_in_flow.h"

QCoro::Task<PasswordResetFlow::Outcome> PasswordResetFlow::run(QString email)
{
    Outcome outcome;
    try {
        QCoro::Task<> sending = FirebaseApp::instance().restAuth().sendPasswordReset(email.trimmed());
        co_await sending;
        outcome.sent = true;
    } catch (const FirebaseRestAuthException &error) {
        outcome.errorText = errorText(error);
    } catch (...) {
        outcome.errorText = SignInFlow::genericError;
    }
    co_return outcome;
}

QString PasswordResetFlow::errorText(const FirebaseRestAuthException &error)
{
    // The identity service names an unknown address EMAIL_NOT_FOUND where
    // the authentication platform says "user-not-found".
    if (error.code() == QLatin1String("EMAIL_NOT_FOUND") || error.code() == QLatin1String("user-not-found"))
        return QStringLiteral("No account found with this email address.");
    // Any other code shows the service's own message, or the generic text when that message is
    // empty.
    return error.message().isEmpty() ? SignInFlow::genericError : error.message();
}
