/*
 * Checks how the client stack ends a session on a 401 from the fake REST server, whose bearer
 * calls refuse tokens it did not issue. The fixture starts both fake servers, registers one
 * doctor, builds a repository, fills the session preferences and sets a token the server never
 * issued, so every listDiseases call answers 401 until signIn fetches a real one. The tests cover
 * several concurrent 401s ending the session only once, the token being gone before the caller's
 * catch runs, 401s while the sign-in screen shows, and 403 or 500 answers leaving everything in
 * place.
 */
#include "platform/http/http_error.h"
#include "services/api/network_repository.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/session_fixture.h"
#include "support/fake_identity_service.h"
#include "support/fake_rest_server.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

namespace {

// Secret-store key under which the tests expect the server token.
const QString tokenKey = QStringLiteral("server_jwt");

// The 401 flows against the fake REST server: its bearer calls answer 401
// for a token it did not issue.
class SessionEndTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        identity.start();
        rest.start();
        rest.addDoctor("doc@example.com", "secret-pw-1", "Dr Doc");
        repository = std::make_unique<NetworkRepository>(
            valueOrThrow(settled(getAuthNetworkManager(rest.origin()))));
        // These session preferences must be cleared by a 401, while cloud_sync_path and
        // desktop_offline_mode must survive it.
        prefs().setInt(QStringLiteral("doctorId"), 1);
        prefs().setBool(QStringLiteral("logged_in"), true);
        prefs().setString(QStringLiteral("userName"), QStringLiteral("doc"));
        prefs().setString(QStringLiteral("userProfile"), QStringLiteral("p"));
        prefs().setString(QStringLiteral("cloud_sync_path"), QStringLiteral("/sync"));
        prefs().setBool(QStringLiteral("desktop_offline_mode"), false);
        // A token the fake server never issued, so the first bearer call answers 401.
        ASSERT_FALSE(exceptionOf(TokenStore::instance().setToken(QStringLiteral("not-issued"))));
    }

    QCoro::Task<ListDiseasesResponse> listDiseases() const
    {
        ListDiseasesRequest request;
        // Read each time a call is built, so changes that tests make to doctorId reach the next
        // request.
        request.doctor_id = readDoctorId();
        return repository->listDiseasesAPI(request);
    }

    // Signs in as the sign-in screen does and keeps the server's token.
    void signIn()
    {
        // FirebaseRestAuth pointed at the fake identity service for both of its origins.
        const FirebaseRestAuth auth(identity.origin(), identity.origin(),
                                    QString::fromStdString(identity.apiKey()));
        const QString idToken = valueOrThrow(settled(auth.signIn(QStringLiteral("doc@example.com"),
                                                                 QStringLiteral("secret-pw-1"))));
        WindowsLoginRequestBody login;
        login.id_token = idToken;
        // The identity token is traded for the server's own token, which is then stored in
        // TokenStore, with its doctor id in preferences, the way the sign-in screen does it.
        const SignUpResponse answer = valueOrThrow(settled(repository->windowsSignInAPI(login)));
        ASSERT_TRUE(answer.data && answer.data->token);
        ASSERT_FALSE(exceptionOf(TokenStore::instance().setToken(*answer.data->token)));
        prefs().setInt(QStringLiteral("doctorId"), *answer.data->id);
    }

    int status(const std::exception_ptr &failure) const
    {
        const HttpError *error = errorAs<HttpError>(failure);
        // -1 marks a failure that is not an HttpError, including no failure at all, so it never
        // equals a tested status.
        return error ? error->status() : -1;
    }

    FakeIdentityService identity;
    FakeRestServer rest{&identity};
    std::unique_ptr<NetworkRepository> repository;
};

// What the caller's catch sees.
QCoro::Task<bool> tokenGoneWhenTheFailureArrives(QCoro::Task<ListDiseasesResponse> call,
                                                 std::shared_ptr<MemorySecretStore> secrets)
{
    bool gone = false;
    try {
        co_await call;
    } catch (const HttpError &error) {
        // Checked inside the catch, so the clearing must already be done when the exception
        // reaches the caller; clearing it later would not count.
        gone = error.status() == 401 && !TokenStore::instance().token() && !secrets->value(tokenKey);
    }
    co_return gone;
}

// All three calls are in flight before any settles; each must fail with 401, yet the navigator
// must show the sign-in screen only once.
TEST_F(SessionEndTest, ThreeUnauthorizedAnswersAtOnceEndTheSessionOnce)
{
    QCoro::Task<ListDiseasesResponse> first = listDiseases();
    QCoro::Task<ListDiseasesResponse> second = listDiseases();
    QCoro::Task<ListDiseasesResponse> third = listDiseases();

    EXPECT_EQ(status(errorOf(settled(std::move(first)))), 401);
    EXPECT_EQ(status(errorOf(settled(std::move(second)))), 401);
    EXPECT_EQ(status(errorOf(settled(std::move(third)))), 401);
    // The screen may appear after the calls settle, so the test waits for it before checking the
    // count.
    ASSERT_TRUE(QTest::qWaitFor([this] { return navigator.timesShown() > 0; }, 5000));

    EXPECT_EQ(navigator.timesShown(), 1);
    EXPECT_TRUE(navigator.isShowing());
    EXPECT_EQ(TokenStore::instance().token(), std::nullopt);
    EXPECT_EQ(secrets->value(tokenKey), std::nullopt);
    // A fresh Preferences over the same path, so the check covers what was written to the file.
    const Preferences stored(prefsPath());
    for (const char *key : {"doctorId", "logged_in", "userName", "userProfile"})
        EXPECT_FALSE(stored.contains(QString::fromLatin1(key))) << key;
    // Device settings outlast the sign-out.
    EXPECT_EQ(stored.getString(QStringLiteral("cloud_sync_path")), QStringLiteral("/sync"));
    EXPECT_EQ(stored.getBool(QStringLiteral("desktop_offline_mode")), false);
}

TEST_F(SessionEndTest, TheTokenIsGoneBeforeTheCallerSeesThe401)
{
    // waitFor can be used directly because the helper catches the HttpError itself and does not
    // throw.
    EXPECT_TRUE(QCoro::waitFor(tokenGoneWhenTheFailureArrives(listDiseases(), secrets)));
}

TEST_F(SessionEndTest, A401WhileSignInShowsOnlyClearsTheToken)
{
    settled(listDiseases());
    ASSERT_TRUE(QTest::qWaitFor([this] { return navigator.timesShown() == 1; }, 5000));

    // The sign-in screen is up; its own failing calls only drop the token.
    exceptionOf(TokenStore::instance().setToken(QStringLiteral("also-not-issued")));
    // doctorId is put back; a 401 while the screen shows must leave it alone and drop only the
    // token.
    prefs().setInt(QStringLiteral("doctorId"), 1);
    EXPECT_EQ(status(errorOf(settled(listDiseases()))), 401);
    EXPECT_EQ(TokenStore::instance().token(), std::nullopt);
    EXPECT_EQ(prefs().getInt(QStringLiteral("doctorId")), 1);
    EXPECT_EQ(navigator.timesShown(), 1);

    // A successful sign-in replaces the screen; the session works again,
    // and a later 401 shows the sign-in screen anew.
    signIn();
    // Leaving the screen ends the 401 handling, and the wait lets it finish first; otherwise the
    // later 401 would still be treated as arriving while the screen shows.
    navigator.leave();
    ASSERT_TRUE(QTest::qWaitFor([] { return !AuthSession::isHandlingUnauthorized(); }, 5000));
    EXPECT_TRUE(isSuccess(settled(listDiseases())));
    // Revoking the fresh token makes the server refuse it, so the next 401 ends the session anew.
    rest.revokeToken(TokenStore::instance().token()->toStdString());
    EXPECT_EQ(status(errorOf(settled(listDiseases()))), 401);
    EXPECT_TRUE(QTest::qWaitFor([this] { return navigator.timesShown() == 2; }, 5000));
}

TEST_F(SessionEndTest, OtherFailuresKeepTheSession)
{
    signIn();
    for (const int code : {403, 500}) {
        FakeFault fault;
        fault.status = code;
        fault.body = "{}";
        // Each code gets a single fault of its own once the previous one is cleared.
        rest.clearFaults();
        rest.addFault(fault);
        EXPECT_EQ(status(errorOf(settled(listDiseases()))), code);
        EXPECT_TRUE(TokenStore::instance().token().has_value());
        EXPECT_TRUE(prefs().contains(QStringLiteral("doctorId")));
    }
    // Neither 403 nor 500 brings up the sign-in screen.
    EXPECT_EQ(navigator.timesShown(), 0);
}

} // namespace
