/*
 * Registers a new doctor: the identity service creates the account and returns an id token, and
 * the REST server's desktop sign-up registers that token together with the trimmed name. signUp
 * does the steps and throws on failure, and run catches every exception into an Outcome text. On
 * success only the server token is stored; the preferences are left to a later sign-in.
 */
#include "view/init_screen/sign_up_flow.h"

#include "framework/app_scope.h"
#include "platform/firebase/firebase_app.h"
#include "services/api/network_repository.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/firebase_rest_auth_exception.h"
#include "services/auth/token_store.h"
#include "utils/app_exception.h"
#include "view/init_screen/account_logging.h"
#include "view/init_screen/sign_in_flow.h"

#include <QHash>

namespace {

QCoro::Task<SignUpFlow::Outcome> signUp(QString name, QString email, QString password)
{
    QCoro::Task<QString> creating = FirebaseApp::instance().restAuth().signUp(email.trimmed(), password);
    const QString idToken = co_await creating;

    AppScope *scope = AppScope::current();
    if (!scope)
        throw AppException(QStringLiteral("No app scope"));
    RegisterDoctorDesktopRequest request;
    request.id_token = idToken;
    request.name = name.trimmed();
    QCoro::Task<RegisterDoctorDesktopResponse> registering = scope->get<NetworkRepository>().desktopSignUpAPI(request);
    const RegisterDoctorDesktopResponse response = co_await registering;
    const std::optional<qint64> doctorId = response.data ? response.data->id : std::nullopt;
    qCDebug(lcAccount).noquote() << "SignUp Response:" << accountOutcomeText(response.meta, doctorId);

    SignUpFlow::Outcome outcome;
    // Unlike the login answer, meta itself is optional here. No meta, a missing flag or a false
    // flag each count as a refusal, shown with the server's message or "Registration failed".
    if (!response.meta || response.meta->success != true) {
        const std::optional<QString> message = response.meta ? response.meta->message : std::nullopt;
        outcome.errorText = message.value_or(QStringLiteral("Registration failed"));
        co_return outcome;
    }
    // An absent or empty token leaves the stored token as it was, and the registration still
    // counts as done.
    if (response.data && response.data->token && !response.data->token->isEmpty())
        co_await TokenStore::instance().setToken(*response.data->token);
    outcome.registered = true;
    co_return outcome;
}

} // namespace

QCoro::Task<SignUpFlow::Outcome> SignUpFlow::run(QString name, QString email, QString password)
{
    Outcome outcome;
    try {
        QCoro::Task<Outcome> signingUp = signUp(std::move(name), std::move(email), std::move(password));
        outcome = co_await signingUp;
    } catch (const FirebaseRestAuthException &error) {
        // Identity refusals map through this flow's own table; other failures are logged and shown
        // with the shared generic sign-in text.
        outcome.errorText = identityErrorText(error);
    } catch (const std::exception &error) {
        qCWarning(lcAccount).noquote() << "Desktop sign-up failed:" << error.what();
        outcome.errorText = SignInFlow::genericError;
    } catch (...) {
        qCWarning(lcAccount).noquote() << "Desktop sign-up failed";
        outcome.errorText = SignInFlow::genericError;
    }
    co_return outcome;
}

QString SignUpFlow::identityErrorText(const FirebaseRestAuthException &error)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("EMAIL_EXISTS"), QStringLiteral("An account with that email already exists.")},
        {QStringLiteral("WEAK_PASSWORD"), QStringLiteral("Password is too weak. Use at least 8 characters.")},
        {QStringLiteral("INVALID_EMAIL"), QStringLiteral("Please enter a valid email address.")},
        {QStringLiteral("NO_API_KEY"), QStringLiteral("App not configured. Please reinstall.")},
    };
    // The WEAK_PASSWORD text asks for 8 characters, the same as the form's own length check.
    // Unknown codes show the service's message.
    return texts.value(error.code(), error.message());
}
