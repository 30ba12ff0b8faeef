#include "platform/http/http_error.h"
#include "services/api/network_repository.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/identity_session.h"
#include "services/session_fixture.h"
#include "support/fake_identity_service.h"
#include "support/fake_rest_server.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include <QFile>

namespace {

QString textOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QString();
    }
}

// The servers outlive the client stack, which the fixture drops first: a
// connection left open would keep a server's stop waiting.
class SecretsTest : public SessionFixture {
protected:
    FakeIdentityService identity;
    FakeRestServer rest{&identity};
};

// A sign-in that fails, one that succeeds, and a session that then ends
// with a 401: no secret may appear in the log, in an error text or in the
// preferences.
TEST_F(SecretsTest, NoSecretReachesTheLogOrAnErrorText)
{
    identity.start();
    rest.start();
    const QString email = QStringLiteral("doc@example.com");
    const QString password = QStringLiteral("Pa55-word-XYZ");
    const QString wrongPassword = QStringLiteral("Wr0ng-pass-QRS");
    rest.addDoctor(email.toStdString(), password.toStdString(), "Dr Doc");
    const QString apiKey = QString::fromStdString(identity.apiKey());
    const auto auth = std::make_shared<FirebaseRestAuth>(identity.origin(), identity.origin(), apiKey);
    IdentitySession session(auth, secrets);
    session.followServerSession(TokenStore::instance());
    NetworkRepository repository(valueOrThrow(settled(getAuthNetworkManager(rest.origin() + QStringLiteral("/")))));

    const LogCapture log;
    QStringList errors;

    // Wrong password, then an identity service that is not reachable.
    errors << textOf(errorOf(settled(auth->signIn(email, wrongPassword))));
    FakeFault cut;
    cut.cutAfterBytes = 1;
    identity.addFault(cut);
    errors << textOf(errorOf(settled(auth->signIn(email, password))));
    identity.clearFaults();

    // The sign-in screen's way in.
    const IdentityCredentials credentials = valueOrThrow(settled(auth->signInCredentials(email, password)));
    ASSERT_FALSE(exceptionOf(session.start(credentials)));
    WindowsLoginRequestBody login;
    login.id_token = credentials.idToken;
    const SignUpResponse answer = valueOrThrow(settled(repository.windowsSignInAPI(login)));
    ASSERT_TRUE(answer.data && answer.data->token);
    const QString serverToken = *answer.data->token;
    ASSERT_FALSE(exceptionOf(TokenStore::instance().setToken(serverToken)));
    prefs().setInt(QStringLiteral("doctorId"), *answer.data->id);
    prefs().setBool(QStringLiteral("logged_in"), true);

    // The session ends: the server no longer knows the token.
    rest.revokeToken(serverToken.toStdString());
    ListDiseasesRequest request;
    request.doctor_id = readDoctorId();
    errors << textOf(errorOf(settled(repository.listDiseasesAPI(request))));
    ASSERT_TRUE(QTest::qWaitFor([this] { return navigator.timesShown() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !secrets->value(IdentitySession::storageKey); }, 5000));


    QFile stored(prefsPath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QString preferences = QString::fromUtf8(stored.readAll());
    const QString everything = log.lines().join(QLatin1Char('\n')) + errors.join(QLatin1Char('\n')) + preferences;
    for (const QString &secret : {password, wrongPassword, apiKey, credentials.idToken, credentials.refreshToken,
                                  serverToken, QStringLiteral("Authorization"), QStringLiteral("Bearer"),
                                  QStringLiteral("returnSecureToken"), QStringLiteral("id_token"), email,
                                  QStringLiteral("Dr Doc")})
        EXPECT_FALSE(everything.contains(secret)) << secret.toStdString();
    EXPECT_EQ(errors.size(), 3);
    for (const QString &error : errors)
        EXPECT_FALSE(error.isEmpty());
}

} // namespace
