/*
 * Runs a sign-in in two steps: the identity service checks the address and password and gives
 * credentials, then the REST server's desktop login turns their token into a doctor session. The
 * inner coroutine signIn does the work and throws on failure. run wraps it so that every exception
 * becomes an Outcome text, and it logs each failure that is not an identity refusal. The
 * keep-logged-in choice arrives as a shared pointer, so the stored value is the one current when
 * the preference is written.
 */
#include "view/init_screen/sign_in_flow.h"

#include "framework/app_scope.h"
#include "platform/firebase/firebase_app.h"
#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/firebase_rest_auth_exception.h"
#include "services/auth/identity_session.h"
#include "services/auth/token_store.h"
#include "utils/app_exception.h"
#include "view/init_screen/account_logging.h"

#include <QHash>

namespace {

// Signs in and stores the session; throws on any failure but a refusal of
// the REST server, which comes back as the text to show.
QCoro::Task<SignInFlow::Outcome> signIn(QString email, QString password, std::shared_ptr<const bool> keepLoggedIn)
{
    FirebaseApp &firebase = FirebaseApp::instance();
    QCoro::Task<IdentityCredentials> identifying = firebase.restAuth().signInCredentials(email.trimmed(), password);
    const IdentityCredentials credentials = co_await identifying;

    // Looked up only after the identity step. With no scope the credentials are dropped and run
    // shows the generic error.
    AppScope *scope = AppScope::current();
    if (!scope)
        throw AppException(QStringLiteral("No app scope"));
    WindowsLoginRequestBody request;
    request.id_token = credentials.idToken;
    QCoro::Task<SignUpResponse> loggingIn = scope->get<NetworkRepository>().windowsSignInAPI(request);
    const SignUpResponse response = co_await loggingIn;
    // The id is taken before any check, so the debug line can log it even for a refused login.
    const std::optional<qint64> doctorId = response.data ? response.data->id : std::nullopt;
    qCDebug(lcAccount).noquote() << "Login Response:" << accountOutcomeText(response.meta, doctorId);

    // A missing success flag counts as a malformed answer and ends in the generic error. A false
    // flag or absent data is a refusal, shown with the server's message or "Login failed".
    if (!response.meta.success)
        throw AppException(QStringLiteral("The login answer has no success value"));
    if (!*response.meta.success || !response.data) {
        SignInFlow::Outcome refused;
        refused.errorText = response.meta.message.value_or(QStringLiteral("Login failed"));
        co_return refused;
    }
    const SignUpResponseData &data = *response.data;
    // Without a token of its own this doctor must not go on with the token
    // an earlier doctor left.
    if (data.token && !data.token->isEmpty())
        co_await TokenStore::instance().setToken(*data.token);
    else
        co_await TokenStore::instance().clear();
    if (!data.id) {
        // The token just stored must not pair with an earlier doctor's id at
        // the next start.
        prefs().remove(QStringLiteral("doctorId"));
        throw AppException(QStringLiteral("The login answer has no doctor id"));
    }
    // The id, the keep-logged-in choice and the user name are written after the token is set or
    // cleared, so a stored id has this sign-in's token, or none, beside it.
    prefs().setInt(QStringLiteral("doctorId"), *data.id);
    prefs().setBool(QStringLiteral("logged_in"), *keepLoggedIn);
    if (data.username)
        prefs().setString(QStringLiteral("userName"), *data.username);
    // The cloud requests go with the identity of this sign-in from now on.
    co_await firebase.auth().start(credentials);

    // Reached only when every step has succeeded; a failure while starting the identity session
    // throws past it to run.
    SignInFlow::Outcome signedIn;
    signedIn.signedIn = true;
    co_return signedIn;
}

} // namespace

QCoro::Task<SignInFlow::Outcome> SignInFlow::run(QString email, QString password,
                                                 std::shared_ptr<const bool> keepLoggedIn)
{
    Outcome outcome;
    try {
        QCoro::Task<Outcome> signingIn = signIn(std::move(email), std::move(password), std::move(keepLoggedIn));
        outcome = co_await signingIn;
    } catch (const FirebaseRestAuthException &error) {
        outcome.errorText = identityErrorText(error);
    } catch (const std::exception &error) {
        qCWarning(lcAccount).noquote() << "Desktop login post-auth failure:" << error.what();
        outcome.errorText = genericError;
    } catch (...) {
        qCWarning(lcAccount).noquote() << "Desktop login post-auth failure";
        outcome.errorText = genericError;
    }
    co_return outcome;
}

QString SignInFlow::identityErrorText(const FirebaseRestAuthException &error)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("EMAIL_NOT_FOUND"), QStringLiteral("No account found for that email.")},
        {QStringLiteral("INVALID_PASSWORD"), QStringLiteral("Incorrect email or password.")},
        {QStringLiteral("INVALID_LOGIN_CREDENTIALS"), QStringLiteral("Incorrect email or password.")},
        {QStringLiteral("USER_DISABLED"), QStringLiteral("This account has been disabled.")},
        {QStringLiteral("NO_API_KEY"), QStringLiteral("App not configured. Please reinstall.")},
    };
    // Unknown codes show the service's own message. INVALID_PASSWORD and INVALID_LOGIN_CREDENTIALS
    // give the same text, so the form does not say which of the two was wrong.
    return texts.value(error.code(), error.message());
}
