/*
 * Drives IdentitySession against a fake identity service, checking where each token is kept, when
 * the session renews, and how sign-out, a revoked refresh token, a broken connection and a
 * server-side logout end it or leave it running. Each test signs in through FirebaseRestAuth to
 * get credentials and hands them to start(). It then moves the injected clock and reads idToken(),
 * counting token-endpoint requests to tell whether a renewal happened. The clock is the fixture's
 * `now` field, so a test advances time just by reassigning it.
 */
#include "platform/http/http_error.h"
#include "services/auth/identity_session.h"
#include "services/auth/token_store.h"
#include "support/fake_identity_service.h"
#include "support/memory_secret_store.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "utils/app_exception.h"

#include <gtest/gtest.h>

namespace {

const QString sessionEmail = QStringLiteral("doc@example.com");
const QString sessionPassword = QStringLiteral("secret-pw-1");
const QString refreshTokenKey = QStringLiteral("identity_refresh_token");

class IdentitySessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        identity.start();
        identity.addAccount(sessionEmail.toStdString(), sessionPassword.toStdString());
    }

    std::unique_ptr<IdentitySession> newSession()
    {
        // The clock lambda reads `now` through `this` on every call, so each later assignment to
        // `now` in a test is what the session sees.
        return std::make_unique<IdentitySession>(auth, secrets, [this] { return now; });
    }

    IdentityCredentials signIn()
    {
        return valueOrThrow(settled(auth->signInCredentials(sessionEmail, sessionPassword)));
    }

    size_t refreshes() const
    {
        size_t count = 0;
        for (const RecordedRequest &request : identity.requests())
            count += request.path == "/v1/token" ? 1 : 0;
        return count;
    }

    QString idToken(IdentitySession &session) { return valueOrThrow(settled(session.idToken())); }

    FakeIdentityService identity;
    std::shared_ptr<FirebaseRestAuth> auth = std::make_shared<FirebaseRestAuth>(
        identity.origin(), identity.origin(), QString::fromStdString(identity.apiKey()));
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    // Fixed start time that tests add seconds to: at plus 54 minutes the signed-in token is still
    // returned, and at plus 56 minutes a renewal is made.
    QDateTime now = QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
    // Declared last so that auth, secrets and now are already initialized when this member
    // initializer calls newSession().
    std::unique_ptr<IdentitySession> session = newSession();
};

TEST_F(IdentitySessionTest, KeepsTheIdentityTokenInMemoryAndTheRefreshTokenInTheStore)
{
    const IdentityCredentials credentials = signIn();
    ASSERT_FALSE(exceptionOf(session->start(credentials)));
    EXPECT_EQ(secrets->value(refreshTokenKey), credentials.refreshToken);
    // The stored value must be the refresh token alone, with no trace of the identity token, which
    // is kept only in memory.
    EXPECT_FALSE(secrets->value(refreshTokenKey)->contains(credentials.idToken));

    EXPECT_EQ(idToken(*session), credentials.idToken);
    // Fifty-four minutes in, more than five minutes of life remain, so no renewal is expected.
    now = now.addSecs(54 * 60);
    EXPECT_EQ(idToken(*session), credentials.idToken);
    EXPECT_EQ(refreshes(), 0u);
}

TEST_F(IdentitySessionTest, RenewsOnceBeforeTheTokenExpires)
{
    const IdentityCredentials credentials = signIn();
    exceptionOf(session->start(credentials));
    now = now.addSecs(56 * 60); // less than five minutes left

    // All three calls start before any is awaited, so they overlap; the single refresh counted
    // below shows they share one renewal.
    QCoro::Task<QString> first = session->idToken();
    QCoro::Task<QString> second = session->idToken();
    QCoro::Task<QString> third = session->idToken();
    const QString renewed = valueOrThrow(settled(std::move(first)));

    EXPECT_NE(renewed, credentials.idToken);
    EXPECT_TRUE(identity.isValidIdToken(renewed.toStdString()));
    EXPECT_EQ(valueOrThrow(settled(std::move(second))), renewed);
    EXPECT_EQ(valueOrThrow(settled(std::move(third))), renewed);
    EXPECT_EQ(refreshes(), 1u);
}

TEST_F(IdentitySessionTest, ALaterRunRenewsFromTheStoredRefreshToken)
{
    exceptionOf(session->start(signIn()));
    // A second session over the same secret store stands for the next run: it holds no token in
    // memory and must renew from the stored refresh token.
    const auto nextRun = newSession();
    const QString token = idToken(*nextRun);
    EXPECT_TRUE(identity.isValidIdToken(token.toStdString()));
    EXPECT_EQ(refreshes(), 1u);
}

TEST_F(IdentitySessionTest, NobodySignedInGivesNoTokenWithoutAsking)
{
    EXPECT_EQ(idToken(*session), QString());
    EXPECT_EQ(idToken(*session), QString());
    // One store read across two calls shows the session remembers that no refresh token was found.
    EXPECT_EQ(secrets->callCount(), 1);
    EXPECT_EQ(identity.requestCount(), 0u);
}

TEST_F(IdentitySessionTest, SignOutDropsBothTokens)
{
    exceptionOf(session->start(signIn()));
    EXPECT_FALSE(exceptionOf(session->signOut()));
    EXPECT_EQ(idToken(*session), QString());
    EXPECT_EQ(secrets->value(refreshTokenKey), std::nullopt);
}

TEST_F(IdentitySessionTest, EndsWithTheServerSession)
{
    TokenStore tokens(std::make_shared<MemorySecretStore>());
    // Links the session to a separate TokenStore, so clearing that store must also end the
    // identity session; the wait below gives that end time to arrive.
    session->followServerSession(tokens);
    exceptionOf(session->start(signIn()));
    exceptionOf(tokens.clear());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !secrets->value(refreshTokenKey); }, 5000));
    EXPECT_EQ(idToken(*session), QString());
}

TEST_F(IdentitySessionTest, ARefusedRenewalEndsTheSession)
{
    exceptionOf(session->start(signIn()));
    // With the account's tokens revoked, the renewal an hour later is refused, which must sign out
    // and delete the stored refresh token.
    identity.revokeTokens(sessionEmail.toStdString());
    now = now.addSecs(3600);
    EXPECT_EQ(idToken(*session), QString());
    EXPECT_EQ(secrets->value(refreshTokenKey), std::nullopt);
}

TEST_F(IdentitySessionTest, ARenewalThatFailsOnTheWayKeepsTheSession)
{
    const IdentityCredentials credentials = signIn();
    exceptionOf(session->start(credentials));
    now = now.addSecs(3600);
    FakeFault cut;
    // Cutting the answer after two bytes gives a transport error instead of a refusal, so the
    // refresh token must survive and a retry succeeds once the fault is cleared.
    cut.cutAfterBytes = 2;
    identity.addFault(cut);
    EXPECT_NE(errorAs<HttpError>(errorOf(settled(session->idToken()))), nullptr);
    EXPECT_EQ(secrets->value(refreshTokenKey), credentials.refreshToken);

    identity.clearFaults();
    EXPECT_TRUE(identity.isValidIdToken(idToken(*session).toStdString()));
}

// A renewal that answers after a sign-out must not revive the session.
TEST_F(IdentitySessionTest, ASignOutDuringARenewalWins)
{
    exceptionOf(session->start(signIn()));
    now = now.addSecs(3600);
    FakeFault hold;
    hold.pathPattern = "/v1/token";
    hold.hold = true;
    identity.addFault(hold);
    QCoro::Task<QString> renewing = session->idToken();
    // Waits until the renewal request is parked at the fake server, so the sign-out below happens
    // while that request is in flight.
    ASSERT_TRUE(QTest::qWaitFor([this] { return identity.heldCount() == 1; }, 5000));

    exceptionOf(session->signOut());
    identity.releaseHeld();

    EXPECT_EQ(valueOrThrow(settled(std::move(renewing))), QString());
    EXPECT_EQ(secrets->value(refreshTokenKey), std::nullopt);
    EXPECT_EQ(idToken(*session), QString());
}

TEST_F(IdentitySessionTest, RefusesATokenUnfitForAHeader)
{
    IdentityCredentials credentials = signIn();
    // CR LF and a further header name make the token unusable as a header value; start() must
    // throw and store nothing.
    credentials.idToken += QStringLiteral("\r\nX-Evil: 1");
    EXPECT_NE(errorAs<AppException>(exceptionOf(session->start(credentials))), nullptr);
    EXPECT_EQ(secrets->value(refreshTokenKey), std::nullopt);
}

} // namespace
