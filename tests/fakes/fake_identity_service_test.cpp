/*
 * Checks a local fake of an identity service's REST endpoints through a JSON client: sign-up,
 * password sign-in, password-reset mail and token refresh. The fixture starts the fake with one
 * account and builds each URL with the API key as a query parameter. Its helpers send JSON bodies,
 * or a form body for refresh, and check the error shape of failed calls. The tests cover token
 * issue and validity, error replies, API-key checks, reset mails only to known addresses, and
 * refresh until the account's tokens are revoked.
 */
#include "json_client.h"
#include "support/fake_identity_service.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char *signUpPath = "/v1/accounts:signUp";
constexpr const char *signInPath = "/v1/accounts:signInWithPassword";
constexpr const char *resetPath = "/v1/accounts:sendOobCode";
constexpr const char *refreshPath = "/v1/token";

Json credentials(const std::string &email, const std::string &password)
{
    // returnSecureToken asks for tokens in the reply; the last block of the first test shows that
    // without it none come back.
    return Json{{"email", email}, {"password", password}, {"returnSecureToken", true}};
}

Json resetRequest(const std::string &email)
{
    return Json{{"requestType", "PASSWORD_RESET"}, {"email", email}};
}

class IdentityFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        identity.start();
        identity.addAccount("doc@example.com", "secret1");
    }

    QString url(const char *path, const std::string &key = FakeIdentityService::defaultApiKey) const
    {
        // The key defaults to the one the fake accepts; tests pass another key to check rejection.
        return identity.origin() + path + "?key=" + QString::fromStdString(key);
    }
    JsonReply post(const char *path, const Json &body) { return client.sendJson("POST", url(path), body); }
    JsonReply refresh(const QByteArray &form)
    {
        // Refresh takes a form-encoded body, not JSON.
        return client.send("POST", url(refreshPath), form, {{"Content-Type", "application/x-www-form-urlencoded"}});
    }
    // A failure must be status 400 with a nested error object holding code 400, the message, and
    // exactly one entry in errors with the same message; the assertion stops before indexing an
    // absent entry.
    static void expectError(const JsonReply &reply, const std::string &message)
    {
        EXPECT_EQ(reply.status, 400);
        const Json error = reply.json().value("error", Json());
        EXPECT_EQ(error.value("code", 0), 400);
        EXPECT_EQ(error.value("message", ""), message);
        ASSERT_TRUE(error.contains("errors") && error["errors"].size() == 1) << reply.body.toStdString();
        EXPECT_EQ(error["errors"][0]["message"], message);
    }

    FakeIdentityService identity;
    JsonClient client;
};

using FakeIdentityServiceTest = IdentityFixture;

TEST_F(FakeIdentityServiceTest, SignUpAndSignInIssueTokensTheOtherFakesAccept)
{
    // The address is stored and returned in lower case.
    const Json created = post(signUpPath, credentials("New@Example.com", "secret1")).json();
    EXPECT_EQ(created.value("email", ""), "new@example.com");
    // expiresIn comes back as the string "3600", not a number.
    EXPECT_EQ(created.value("expiresIn", Json()), "3600");
    const std::string signUpToken = created.value("idToken", "");
    EXPECT_EQ(identity.emailForIdToken(signUpToken), "new@example.com");
    EXPECT_EQ(identity.uidForIdToken(signUpToken), created.value("localId", ""));

    const JsonReply signedIn = post(signInPath, credentials("new@example.com", "secret1"));
    ASSERT_EQ(signedIn.status, 200);
    const Json session = signedIn.json();
    EXPECT_EQ(session.value("localId", ""), created.value("localId", ""));
    EXPECT_EQ(session.value("registered", false), true);
    // Sign-in issues a fresh id token rather than repeating the sign-up one.
    EXPECT_NE(session.value("idToken", ""), signUpToken);
    EXPECT_TRUE(identity.isValidIdToken(session.value("idToken", "")));
    EXPECT_FALSE(session.value("refreshToken", "").empty());
    EXPECT_FALSE(identity.isValidIdToken("not-a-token"));

    // Tokens come only to a caller that asks for them.
    const Json withoutTokens = post(signInPath, Json{{"email", "new@example.com"}, {"password", "secret1"}}).json();
    EXPECT_EQ(withoutTokens.value("localId", ""), created.value("localId", ""));
    EXPECT_FALSE(withoutTokens.contains("idToken"));
}

// improvedPrivacy selects whether sign-in and reset hide which of address or password was wrong.
struct ErrorCase {
    const char *name;
    bool improvedPrivacy;
    const char *path;
    Json body;
    std::string message;
};

class IdentityErrorTest : public IdentityFixture, public ::testing::WithParamInterface<ErrorCase> {
};

TEST_P(IdentityErrorTest, AnswersInTheServiceErrorShape)
{
    // Every case also has a disabled second account, so the two accounts counted below are doc and
    // off.
    identity.addAccount("off@example.com", "secret1");
    identity.setDisabled("off@example.com", true);
    identity.setImprovedEmailPrivacy(GetParam().improvedPrivacy);
    expectError(post(GetParam().path, GetParam().body), GetParam().message);
    // No failing call may add an account or send a reset mail.
    EXPECT_EQ(identity.accounts().size(), 2u);
    EXPECT_TRUE(identity.resetMailsSent().empty());
}

// With privacy on, an unknown address and a wrong password both give INVALID_LOGIN_CREDENTIALS;
// without it they give EMAIL_NOT_FOUND and INVALID_PASSWORD. Taken addresses match regardless of
// case, and a five-character password is too weak.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdentityErrorTest,
    ::testing::Values(
        ErrorCase{"SignUpTakenEmail", true, signUpPath, credentials("DOC@example.com", "secret1"), "EMAIL_EXISTS"},
        ErrorCase{"SignUpWeakPassword", true, signUpPath, credentials("new@example.com", "12345"),
                  "WEAK_PASSWORD : Password should be at least 6 characters"},
        ErrorCase{"SignUpUntrimmedEmail", true, signUpPath, credentials(" new@example.com", "secret1"),
                  "INVALID_EMAIL"},
        ErrorCase{"SignUpWithoutPassword", true, signUpPath, Json{{"email", "new@example.com"}}, "MISSING_PASSWORD"},
        ErrorCase{"SignInUnknownLegacy", false, signInPath, credentials("nobody@example.com", "secret1"),
                  "EMAIL_NOT_FOUND"},
        ErrorCase{"SignInWrongPasswordLegacy", false, signInPath, credentials("doc@example.com", "wrong!"),
                  "INVALID_PASSWORD"},
        ErrorCase{"SignInUnknownPrivate", true, signInPath, credentials("nobody@example.com", "secret1"),
                  "INVALID_LOGIN_CREDENTIALS"},
        ErrorCase{"SignInWrongPasswordPrivate", true, signInPath, credentials("doc@example.com", "wrong!"),
                  "INVALID_LOGIN_CREDENTIALS"},
        ErrorCase{"SignInDisabled", true, signInPath, credentials("off@example.com", "secret1"), "USER_DISABLED"},
        ErrorCase{"ResetUnknownLegacy", false, resetPath, resetRequest("nobody@example.com"), "EMAIL_NOT_FOUND"},
        ErrorCase{"ResetOtherRequestType", true, resetPath,
                  Json{{"requestType", "VERIFY_EMAIL"}, {"email", "doc@example.com"}}, "INVALID_REQ_TYPE"},
        ErrorCase{"BodyNotAnObject", true, signInPath, Json::array({1}),
                  "Invalid JSON payload received. Expected an object."}),
    [](const ::testing::TestParamInfo<ErrorCase> &info) { return std::string(info.param.name); });

TEST_F(FakeIdentityServiceTest, EveryCallNeedsTheApiKey)
{
    const Json body = credentials("a@example.com", "secret1");
    // Each of the four paths is called once without a key and once with a wrong one, giving the
    // eight requests counted below.
    for (const char *path : {signUpPath, signInPath, resetPath, refreshPath}) {
        SCOPED_TRACE(path);
        const JsonReply missing = client.sendJson("POST", identity.origin() + path, body);
        // A missing key gives 403 PERMISSION_DENIED, while a wrong key gives 400.
        EXPECT_EQ(missing.status, 403);
        EXPECT_EQ(missing.json()["error"]["message"], "The request is missing a valid API key.");
        EXPECT_EQ(missing.json()["error"]["status"], "PERMISSION_DENIED");

        const JsonReply wrong = client.sendJson("POST", url(path, "AIzaWrongKey"), body);
        EXPECT_EQ(wrong.status, 400);
        EXPECT_EQ(wrong.json()["error"]["message"], "API key not valid. Please pass a valid API key.");
    }
    // No call without a valid key creates an account.
    EXPECT_EQ(identity.accounts().size(), 1u);
    EXPECT_EQ(identity.requestCount(), 8u);
}

TEST_F(FakeIdentityServiceTest, PasswordResetMailsGoOnlyToKnownAddresses)
{
    // The mixed-case address is answered in lower case.
    const JsonReply known = post(resetPath, resetRequest("Doc@example.com"));
    EXPECT_EQ(known.status, 200);
    EXPECT_EQ(known.json().value("email", ""), "doc@example.com");

    // With enumeration protection an unknown address looks the same.
    const JsonReply unknown = post(resetPath, resetRequest("nobody@example.com"));
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(unknown.json().value("email", ""), "nobody@example.com");

    // Only the known address got a mail, though both calls answered alike.
    EXPECT_EQ(identity.resetMailsSent(), std::vector<std::string>{"doc@example.com"});
}

TEST_F(FakeIdentityServiceTest, RefreshGivesANewIdTokenUntilTheAccountIsRevoked)
{
    const Json session = post(signInPath, credentials("doc@example.com", "secret1")).json();
    const std::string oldIdToken = session.value("idToken", "");
    const std::string refreshToken = session.value("refreshToken", "");
    // Expiring id tokens invalidates the old one but leaves the refresh token usable.
    identity.expireIdTokens();
    EXPECT_FALSE(identity.isValidIdToken(oldIdToken));

    const QByteArray grant = QByteArray::fromStdString("grant_type=refresh_token&refresh_token=" + refreshToken);
    const JsonReply refreshed = refresh(grant);
    ASSERT_EQ(refreshed.status, 200);
    const Json tokens = refreshed.json();
    EXPECT_EQ(tokens.value("expires_in", Json()), "3600");
    EXPECT_EQ(tokens.value("token_type", ""), "Bearer");
    // Refresh returns the same refresh token and an access token equal to the new id token.
    EXPECT_EQ(tokens.value("refresh_token", ""), refreshToken);
    EXPECT_EQ(tokens.value("user_id", ""), session.value("localId", ""));
    EXPECT_EQ(tokens.value("access_token", ""), tokens.value("id_token", ""));
    const std::string newIdToken = tokens.value("id_token", "");
    EXPECT_EQ(identity.emailForIdToken(newIdToken), "doc@example.com");

    // Forms lacking or misnaming the grant type, or lacking or giving an unknown refresh token,
    // each map to their own error message.
    const struct {
        const char *form;
        const char *message;
    } refusals[] = {
        {"refresh_token=x", "MISSING_GRANT_TYPE"},
        {"grant_type=password&refresh_token=x", "INVALID_GRANT_TYPE"},
        {"grant_type=refresh_token", "MISSING_REFRESH_TOKEN"},
        {"grant_type=refresh_token&refresh_token=unknown", "INVALID_REFRESH_TOKEN"},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.form);
        expectError(refresh(refusal.form), refusal.message);
    }

    // Revocation invalidates the refreshed id token, and the same grant then fails with
    // TOKEN_EXPIRED.
    identity.revokeTokens("doc@example.com");
    EXPECT_FALSE(identity.isValidIdToken(newIdToken));
    expectError(refresh(grant), "TOKEN_EXPIRED");
}

} // namespace
