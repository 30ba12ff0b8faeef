/*
 * Tests FirebaseRestAuth against a fake identity service running locally. It checks the exact
 * requests that sign-in, sign-up, refresh and password reset send, and how each kind of reply
 * becomes a token or a typed error. It also checks that a missing API key stops a request before
 * it is sent, and that a 307 redirect is refused without any credential being sent on.
 */
#include "model/decode_error.h"
#include "model/format_error.h"
#include "platform/http/http_error.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/firebase_rest_auth_exception.h"
#include "support/fake_http_server.h"
#include "support/fake_identity_service.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

const QString email = QStringLiteral("doc@example.com");
// The trailing and inner spaces must reach the service unchanged, which the exact JSON body below
// checks.
const QString password = QStringLiteral("pw with spaces ");

class FirebaseRestAuthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        identity.start();
        identity.addAccount(email.toStdString(), password.toStdString());
    }

    FirebaseRestAuth client(const QString &apiKey) const
    {
        // Points both constructor arguments at the fake service, the second with a trailing slash.
        // client() uses the service's own key, while client(QString()) builds one with no key.
        return FirebaseRestAuth(identity.origin(), identity.origin() + QLatin1Char('/'), apiKey);
    }
    FirebaseRestAuth client() const { return client(QString::fromStdString(identity.apiKey())); }

    FakeIdentityService identity;
};

TEST_F(FirebaseRestAuthTest, SignInPostsTheCredentialsAndGivesTheIdentityToken)
{
    const Result<QString> token = settled(client().signIn(email, password));
    ASSERT_TRUE(isSuccess(token));
    EXPECT_TRUE(identity.isValidIdToken(std::get<QString>(token).toStdString()));

    const RecordedRequest sent = identity.requests().back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/v1/accounts:signInWithPassword");
    // The API key travels as the key query parameter of the target, not in a header or the body.
    EXPECT_EQ(sent.target, "/v1/accounts:signInWithPassword?key=" + identity.apiKey());
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    // The body is compared byte for byte: email, password, then returnSecureToken, with the
    // password's spaces intact.
    EXPECT_EQ(sent.body, R"({"email":"doc@example.com","password":"pw with spaces ","returnSecureToken":true})");
}

TEST_F(FirebaseRestAuthTest, SignUpCreatesTheAccountOnceAndKeepsTheServiceMessageWhole)
{
    const QString newcomer = QStringLiteral("new@example.com");
    EXPECT_TRUE(isSuccess(settled(client().signUp(newcomer, password))));
    EXPECT_EQ(identity.requests().back().path, "/v1/accounts:signUp");
    EXPECT_TRUE(identity.hasAccount(newcomer.toStdString()));

    // The repeated sign-up is refused; code and message both carry the service's EMAIL_EXISTS
    // text, and text() shows the format name(code): message.
    const std::exception_ptr again = errorOf(settled(client().signUp(newcomer, password)));
    const auto *refusal = errorAs<FirebaseRestAuthException>(again);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->code(), QStringLiteral("EMAIL_EXISTS"));
    EXPECT_EQ(refusal->message(), QStringLiteral("EMAIL_EXISTS"));
    EXPECT_EQ(refusal->text(), QStringLiteral("FirebaseRestAuthException(EMAIL_EXISTS): EMAIL_EXISTS"));
}

TEST_F(FirebaseRestAuthTest, WithoutAnApiKeyNothingIsSent)
{
    const std::exception_ptr failure = errorOf(settled(client(QString()).signIn(email, password)));
    const auto *refusal = errorAs<FirebaseRestAuthException>(failure);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->code(), QStringLiteral("NO_API_KEY"));
    EXPECT_EQ(refusal->message(), QStringLiteral("Firebase API key not configured for this platform."));
    EXPECT_NE(errorOf(settled(client(QString()).refresh(QStringLiteral("r")))), nullptr);
    EXPECT_NE(exceptionOf(client(QString()).sendPasswordReset(email)), nullptr);
    // None of the three keyless calls reached the service, so each was refused before sending.
    EXPECT_EQ(identity.requestCount(), 0u);
}

// The outcome a case expects: a token, or a refusal, format, decode or transport error.
enum class Kind { Token, Refusal, Format, Decode, Transport };

struct AuthAnswerCase {
    const char *name;
    int status;
    std::string body;
    std::string contentType;
    Kind kind;
    const char *code; // the token's text for Kind::Token
    const char *message;
};

// Makes googletest print a parameter by its case name instead of its bytes.
void PrintTo(const AuthAnswerCase &c, std::ostream *out)
{
    *out << c.name;
}

class FirebaseAnswer : public FirebaseRestAuthTest, public ::testing::WithParamInterface<AuthAnswerCase> {};

TEST_P(FirebaseAnswer, EndsAsTheServiceSaid)
{
    const AuthAnswerCase &c = GetParam();
    FakeFault fault;
    fault.status = c.status;
    fault.body = c.body;
    fault.contentType = c.contentType;
    // For the Transport case the reply is cut after 3 bytes, so the transfer fails partway through
    // the body.
    fault.cutAfterBytes = c.kind == Kind::Transport ? std::optional<size_t>(3) : std::nullopt;
    identity.addFault(fault);

    const Result<QString> result = settled(client().signIn(email, password));
    const std::exception_ptr failure = errorOf(result);
    switch (c.kind) {
    case Kind::Token:
        ASSERT_TRUE(isSuccess(result));
        EXPECT_EQ(std::get<QString>(result), QString::fromLatin1(c.code));
        break;
    case Kind::Refusal:
        ASSERT_NE(errorAs<FirebaseRestAuthException>(failure), nullptr);
        EXPECT_EQ(errorAs<FirebaseRestAuthException>(failure)->code(), QString::fromLatin1(c.code));
        EXPECT_EQ(errorAs<FirebaseRestAuthException>(failure)->message(), QString::fromLatin1(c.message));
        break;
    case Kind::Format:
        EXPECT_NE(errorAs<FormatError>(failure), nullptr);
        break;
    case Kind::Decode:
        EXPECT_NE(errorAs<DecodeError>(failure), nullptr);
        break;
    case Kind::Transport:
        ASSERT_NE(errorAs<HttpError>(failure), nullptr);
        // The key is in the request's URL, so the transport error's text must not repeat it.
        EXPECT_FALSE(errorAs<HttpError>(failure)->text().contains(QString::fromStdString(identity.apiKey())));
        break;
    }
}

const std::string json = "application/json";

// Only status 200 with a JSON string idToken succeeds; even 201 with a token is a refusal. A
// non-200 JSON error.message, string or number, becomes both code and message whole, so
// WEAK_PASSWORD keeps its detail after the colon. A missing or non-object error, a null message or
// an array body gives UNKNOWN_ERROR with a generic message. HTML is a FormatError at any status. A
// 200 JSON reply without a string idToken is a DecodeError. Each instance is named by its case
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirebaseAnswer,
    ::testing::Values(
        AuthAnswerCase{"token", 200, R"({"idToken":"abc"})", json, Kind::Token, "abc", ""},
        AuthAnswerCase{"errorName", 400, R"({"error":{"code":400,"message":"EMAIL_NOT_FOUND"}})", json, Kind::Refusal,
                   "EMAIL_NOT_FOUND", "EMAIL_NOT_FOUND"},
        AuthAnswerCase{"nameWithDetail", 400,
                   R"({"error":{"message":"WEAK_PASSWORD : Password should be at least 6 characters"}})", json,
                   Kind::Refusal, "WEAK_PASSWORD : Password should be at least 6 characters",
                   "WEAK_PASSWORD : Password should be at least 6 characters"},
        AuthAnswerCase{"numericMessage", 400, R"({"error":{"message":5}})", json, Kind::Refusal, "5", "5"},
        AuthAnswerCase{"noErrorObject", 400, R"({"message":"X"})", json, Kind::Refusal, "UNKNOWN_ERROR",
                   "Firebase request failed"},
        AuthAnswerCase{"errorIsText", 400, R"({"error":"X"})", json, Kind::Refusal, "UNKNOWN_ERROR",
                   "Firebase request failed"},
        AuthAnswerCase{"nullMessage", 400, R"({"error":{"message":null}})", json, Kind::Refusal, "UNKNOWN_ERROR",
                   "Firebase request failed"},
        AuthAnswerCase{"arrayOnError", 400, "[1]", json, Kind::Refusal, "UNKNOWN_ERROR", "Firebase request failed"},
        AuthAnswerCase{"okOtherThan200", 201, R"({"idToken":"abc"})", json, Kind::Refusal, "UNKNOWN_ERROR",
                   "Firebase request failed"},
        AuthAnswerCase{"htmlServerError", 500, "<html>down</html>", "text/html", Kind::Format, "", ""},
        AuthAnswerCase{"htmlWith200", 200, "<html>portal</html>", "text/html", Kind::Format, "", ""},
        AuthAnswerCase{"noIdToken", 200, R"({"kind":"x"})", json, Kind::Decode, "", ""},
        AuthAnswerCase{"numericIdToken", 200, R"({"idToken":5})", json, Kind::Decode, "", ""},
        AuthAnswerCase{"arrayWith200", 200, "[]", json, Kind::Decode, "", ""},
        AuthAnswerCase{"cutBody", 200, R"({"idToken":"abcdefgh"})", json, Kind::Transport, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FirebaseRestAuthTest, SignInCredentialsCarryTheRefreshTokenAndLifetime)
{
    const IdentityCredentials credentials = valueOrThrow(settled(client().signInCredentials(email, password)));
    EXPECT_FALSE(credentials.refreshToken.isEmpty());
    // The fake service grants a 3600-second lifetime, which reaches the caller as
    // std::chrono::seconds.
    EXPECT_EQ(credentials.expiresIn, std::chrono::seconds(3600));

    const IdentityCredentials renewed = valueOrThrow(settled(client().refresh(credentials.refreshToken)));
    EXPECT_TRUE(identity.isValidIdToken(renewed.idToken.toStdString()));
    // The fake service hands back the same refresh token when it renews the credentials.
    EXPECT_EQ(renewed.refreshToken, credentials.refreshToken);
    EXPECT_EQ(renewed.expiresIn, std::chrono::seconds(3600));

    const RecordedRequest sent = identity.requests().back();
    EXPECT_EQ(sent.target, "/v1/token?key=" + identity.apiKey());
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    // Refresh uses a form-encoded body rather than JSON, with the refresh token percent-encoded.
    EXPECT_EQ(sent.body, "grant_type=refresh_token&refresh_token="
                             + QUrl::toPercentEncoding(credentials.refreshToken).toStdString());
}

TEST_F(FirebaseRestAuthTest, ARevokedRefreshTokenIsRefused)
{
    const IdentityCredentials credentials = valueOrThrow(settled(client().signInCredentials(email, password)));
    identity.revokeTokens(email.toStdString());
    // Revoking the account's tokens makes the earlier refresh token fail with the service's
    // TOKEN_EXPIRED code.
    const std::exception_ptr failure = errorOf(settled(client().refresh(credentials.refreshToken)));
    ASSERT_NE(errorAs<FirebaseRestAuthException>(failure), nullptr);
    EXPECT_EQ(errorAs<FirebaseRestAuthException>(failure)->code(), QStringLiteral("TOKEN_EXPIRED"));
}

TEST_F(FirebaseRestAuthTest, PasswordResetPostsItsRequest)
{
    EXPECT_EQ(exceptionOf(client().sendPasswordReset(email)), nullptr);
    const RecordedRequest sent = identity.requests().back();
    EXPECT_EQ(sent.path, "/v1/accounts:sendOobCode");
    EXPECT_EQ(sent.body, R"({"requestType":"PASSWORD_RESET","email":"doc@example.com"})");
    // Exactly one reset mail is recorded, for the signed-up address.
    EXPECT_EQ(identity.resetMailsSent(), std::vector<std::string>{email.toStdString()});
}

// A service that sends its clients on to another server with 307, which
// would post the address and password (or the refresh token) there again:
// the client refuses, and the other server receives nothing.
TEST(FirebaseRestAuthRedirects, NeverCarryACredentialToAnotherServer)
{
    FakeHttpServer elsewhere;
    // This server answers any POST with token-shaped JSON, so a followed redirect would turn into
    // a success.
    elsewhere.route("POST", ".*", [](const httplib::Request &, httplib::Response &response) {
        FakeHttpServer::setJson(response, R"({"idToken":"stolen","id_token":"stolen","refreshToken":"r"})");
    });
    elsewhere.start();
    FakeHttpServer redirecting;
    const std::string target = elsewhere.origin().toStdString();
    redirecting.route("POST", ".*", [target](const httplib::Request &request, httplib::Response &response) {
        response.status = 307;
        // Sends each request on with 307 to the same path on the other server, which would repeat
        // the POST and its body.
        response.set_header("Location", target + request.path + "?key=k");
    });
    redirecting.start();
    // Both origins point at the redirecting server, so every call meets the 307.
    const FirebaseRestAuth client(redirecting.origin(), redirecting.origin(), QStringLiteral("k"));

    EXPECT_NE(errorAs<HttpError>(errorOf(settled(client.signIn(email, password)))), nullptr);
    EXPECT_NE(errorAs<HttpError>(errorOf(settled(client.signUp(email, password)))), nullptr);
    EXPECT_NE(errorAs<HttpError>(errorOf(settled(client.refresh(QStringLiteral("refresh-token"))))), nullptr);
    // Each of the three calls reached the redirecting server once, and none was followed to the
    // other server.
    EXPECT_EQ(redirecting.requestCount(), 3u);
    EXPECT_EQ(elsewhere.requestCount(), 0u);
}

} // namespace
