/*
 * Drives the REST client stack end to end against a local fake HTTP server. Each test builds a
 * fresh NetworkRepository over the manager from getAuthNetworkManager, makes the list-patients
 * call, and then checks either what the server recorded or which error reached the caller.
 * Parameterised suites cover the Authorization header for each kind of stored token, and how each
 * kind of server answer becomes a decoded value, a DecodeError or an HttpError, together with
 * whether the token survives. Further tests cover URL joining, base paths, the first stack staying
 * bound, redirects and a thousand concurrent calls.
 */
#include "model/decode_error.h"
#include "platform/http/http_error.h"
#include "services/api/network_repository.h"
#include "services/redirect_loop_server.h"
#include "services/session_fixture.h"
#include "support/fake_http_server.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include <QTcpServer>

namespace {

// Path the list call is expected to reach; the base-path and redirect tests compare recorded paths
// against it.
const std::string listPath = "/v1/doctor/list-patient/";
// Smallest body the list call decodes successfully: a success meta and an empty data array.
const std::string listAnswer = R"({"meta":{"success":true},"data":[]})";

class RestStackTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Every PUT on any path gets the good answer, so tests that add no fault succeed; the list
        // call is expected to go out as a PUT, which AnHttpErrorCarriesTheDecodedBodyAndNoQuery
        // checks through HttpError::method.
        server.route("PUT", ".*", [](const httplib::Request &, httplib::Response &response) {
            FakeHttpServer::setJson(response, listAnswer);
        });
        server.start();
        // Each test starts with a token, so Authorization is sent by default; the exception_ptr
        // that exceptionOf hands back for the setToken task must be null.
        ASSERT_FALSE(exceptionOf(TokenStore::instance().setToken(QStringLiteral("t0k3n"))));
    }

    // The process's stack, made anew for `baseUrl`.
    std::unique_ptr<NetworkRepository> repositoryAt(const QString &baseUrl)
    {
        // Drops any earlier stack first, because getAuthNetworkManager otherwise keeps handing
        // back the manager bound to the first base URL, as
        // TheFirstStackStaysBoundToTheFirstBaseUrl shows.
        resetNetworking();
        return std::make_unique<NetworkRepository>(
            valueOrThrow(settled(getAuthNetworkManager(baseUrl))));
    }

    Result<ListPatientsResponse> listPatients(NetworkRepository &repository)
    {
        ListPatientsRequest request;
        // Any id works: the catch-all route answers every PUT the same way.
        request.doctor_id = 7;
        return settled(repository.listPatientsAPI(request));
    }

    // The server origin with one trailing slash, which is the base form most tests use.
    QString base() const { return server.origin() + QLatin1Char('/'); }

    FakeHttpServer server;
};

// Each parameter pairs the expected Authorization value with the token to set: nullopt clears the
// store, while an engaged empty QString goes through setToken as an empty token.
class AuthorizationHeader : public RestStackTest,
                            public ::testing::WithParamInterface<std::pair<const char *, std::optional<QString>>> {};

TEST_P(AuthorizationHeader, GoesOnlyWithANonEmptyToken)
{
    const auto &[expected, token] = GetParam();
    // Either outcome of setToken or clear is accepted here; only the header sent afterwards is
    // checked.
    if (token)
        exceptionOf(TokenStore::instance().setToken(*token));
    else
        exceptionOf(TokenStore::instance().clear());
    const auto repository = repositoryAt(base());
    ASSERT_TRUE(isSuccess(listPatients(*repository)));
    // back() is the list request that was just made.
    const RecordedRequest sent = server.requests().back();
    // An empty expected string means no header at all: the no-token and empty-token cases must
    // both omit it rather than send an empty value.
    EXPECT_EQ(sent.hasHeader("Authorization"), *expected != '\0');
    EXPECT_EQ(sent.header("Authorization"), expected);
}

// The three cases are no token, an empty token, and a token with a dot, capitals and a dash, which
// must appear verbatim after "Bearer ".
INSTANTIATE_TEST_SUITE_P(Cases, AuthorizationHeader,
                         ::testing::Values(std::pair{"", std::optional<QString>()},
                                           std::pair{"", std::optional<QString>(QString())},
                                           std::pair{"Bearer abc.DEF-1", std::optional<QString>(QStringLiteral("abc.DEF-1"))}));

// How a call ended as the caller sees it; HttpStatus and Transport both arrive as HttpError and
// are told apart by status 0 and a transport error.
enum class Outcome { Decoded, DecodeError, HttpStatus, Transport };

struct StackAnswerCase {
    const char *name;
    FakeFault fault;
    Outcome outcome;
    // Expected HTTP status, read only in HttpStatus cases.
    int status;
    // Whether the token should still be held after the call, both in memory and under server_jwt
    // in the secret store.
    bool tokenKept;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const StackAnswerCase &c, std::ostream *out)
{
    *out << c.name;
}

// Fault that replaces the server's answer with the given status, body and content type, which
// defaults to JSON.
FakeFault answer(int status, std::string body, std::string contentType = "application/json")
{
    FakeFault fault;
    fault.status = status;
    fault.body = std::move(body);
    fault.contentType = std::move(contentType);
    return fault;
}

// Fault with only cutAfterBytes set; the cutBody case expects it to surface as a transport
// failure.
FakeFault cutAfter(size_t bytes)
{
    FakeFault fault;
    fault.cutAfterBytes = bytes;
    return fault;
}

class AnswerOutcome : public RestStackTest, public ::testing::WithParamInterface<StackAnswerCase> {};

TEST_P(AnswerOutcome, ReachesTheCaller)
{
    const StackAnswerCase &c = GetParam();
    server.addFault(c.fault);
    const auto repository = repositoryAt(base());

    const Result<ListPatientsResponse> result = listPatients(*repository);

    // Null on success; errorAs then returns null for every type, so each error-type check below
    // fails.
    const std::exception_ptr failure = errorOf(result);
    switch (c.outcome) {
    case Outcome::Decoded:
        EXPECT_TRUE(isSuccess(result));
        break;
    case Outcome::DecodeError:
        EXPECT_NE(errorAs<DecodeError>(failure), nullptr);
        break;
    case Outcome::HttpStatus:
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(errorAs<HttpError>(failure), nullptr);
        EXPECT_EQ(errorAs<HttpError>(failure)->status(), c.status);
        break;
    case Outcome::Transport:
        ASSERT_NE(errorAs<HttpError>(failure), nullptr);
        // A transport failure carries no HTTP status: status is 0, and a QNetworkReply error other
        // than NoError is set instead.
        EXPECT_EQ(errorAs<HttpError>(failure)->status(), 0);
        EXPECT_NE(errorAs<HttpError>(failure)->transportError(), QNetworkReply::NoError);
        break;
    }
    // Only a 401 should drop the token, and it must go from memory and from the secret store
    // alike.
    EXPECT_EQ(TokenStore::instance().token().has_value(), c.tokenKept);
    EXPECT_EQ(secrets->value(QStringLiteral("server_jwt")).has_value(), c.tokenKept);
}

// The content type does not decide decoding: a valid object declared as text/plain still decodes.
// A 204, an array, an empty body and truncated JSON fail as decode errors, not as HTTP errors.
// Only the unauthorized row expects the token to be gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerOutcome,
    ::testing::Values(
        StackAnswerCase{"object", answer(200, listAnswer), Outcome::Decoded, 200, true},
        StackAnswerCase{"objectDeclaredAsText", answer(200, listAnswer, "text/plain"), Outcome::Decoded, 200, true},
        StackAnswerCase{"noContent", answer(204, ""), Outcome::DecodeError, 0, true},
        StackAnswerCase{"array", answer(200, "[]"), Outcome::DecodeError, 0, true},
        StackAnswerCase{"emptyBody", answer(200, ""), Outcome::DecodeError, 0, true},
        StackAnswerCase{"invalidJson", answer(200, R"({"meta":)"), Outcome::DecodeError, 0, true},
        StackAnswerCase{"forbidden", answer(403, R"({"detail":"no"})"), Outcome::HttpStatus, 403, true},
        StackAnswerCase{"serverErrorPage", answer(500, "<html>oops</html>", "text/html"), Outcome::HttpStatus, 500,
                   true},
        StackAnswerCase{"unauthorized", answer(401, R"({"detail":"expired"})"), Outcome::HttpStatus, 401, false},
        StackAnswerCase{"cutBody", cutAfter(5), Outcome::Transport, 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RestStackTest, AnHttpErrorCarriesTheDecodedBodyAndNoQuery)
{
    server.addFault(answer(500, "<html>oops</html>", "text/html"));
    // The query value on the base URL must not leak into the error text.
    const auto repository = repositoryAt(base() + QStringLiteral("?key=k3y"));
    const std::exception_ptr failure = errorOf(listPatients(*repository));
    const HttpError *error = errorAs<HttpError>(failure);
    ASSERT_NE(error, nullptr);
    // A body that is not JSON is kept as a JSON string holding the raw text.
    EXPECT_EQ(error->body(), nlohmann::ordered_json("<html>oops</html>"));
    EXPECT_EQ(error->method(), QStringLiteral("PUT"));
    EXPECT_FALSE(error->text().contains(QStringLiteral("k3y")));
    EXPECT_FALSE(error->text().contains(QStringLiteral("t0k3n")));
}

TEST_F(RestStackTest, ARefusedConnectionIsATransportFailure)
{
    // Binds a TCP listener on a free local port and destroys it when the block ends, so requests
    // to that port are expected to be refused.
    QString closedBase;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        closedBase = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    }
    const auto repository = repositoryAt(closedBase);
    const std::exception_ptr failure = errorOf(listPatients(*repository));
    ASSERT_NE(errorAs<HttpError>(failure), nullptr);
    EXPECT_EQ(errorAs<HttpError>(failure)->transportError(), QNetworkReply::ConnectionRefusedError);
    // A refused connection is not a 401, so the token stays.
    EXPECT_TRUE(TokenStore::instance().token().has_value());
}

TEST(RestUrl, JoinsBaseAndPathWithOneSlash)
{
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"http://h/", "/v1/doctor/list-patient/", "http://h/v1/doctor/list-patient/"},
        {"http://h", "/v1/doctor/list-patient/", "http://h/v1/doctor/list-patient/"},
        {"https://h:8443/api/", "/v1/doctor/delete-account", "https://h:8443/api/v1/doctor/delete-account"},
        {"https://h/api", "/v1/doctor/x/", "https://h/api/v1/doctor/x/"},
        {"https://h//api///", "//v1/doctor/x/", "https://h/api/v1/doctor/x/"},
    };
    // The base is streamed on failure so the message names the failing case.
    for (const auto &[base, path, expected] : cases)
        EXPECT_EQ(HttpClient::joinUrl(base, path).toString(), expected) << base.toStdString();
}

TEST_F(RestStackTest, TheBasePathStaysInFrontOfTheCallPath)
{
    // The base has no trailing slash, yet /api must still come first, giving
    // /api/v1/doctor/list-patient/.
    const auto repository = repositoryAt(server.origin() + QStringLiteral("/api"));
    ASSERT_TRUE(isSuccess(listPatients(*repository)));
    EXPECT_EQ(server.requests().back().path, "/api" + listPath);
}

TEST_F(RestStackTest, TheFirstStackStaysBoundToTheFirstBaseUrl)
{
    // A new TokenStore over the same secrets has loaded nothing yet, unlike the fixture's store,
    // which already holds t0k3n; the entry put next stands for a token saved by an earlier run.
    TokenStore::setInstance(std::make_unique<TokenStore>(secrets));
    secrets->put(QStringLiteral("server_jwt"), QStringLiteral("from-last-run"));
    resetNetworking();

    const auto first = valueOrThrow(settled(getAuthNetworkManager(base())));
    const auto second = valueOrThrow(settled(getAuthNetworkManager(QStringLiteral("https://other.example/"))));

    // The second call with another base URL gets the very same manager, still bound to the first
    // URL.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->client().baseUrl(), base());
    // The stored token was loaded before the manager was handed out.
    NetworkRepository repository(first);
    ASSERT_TRUE(isSuccess(listPatients(repository)));
    // Bearer is followed by the value put into the secret store, not by the fixture's t0k3n.
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer from-last-run");
}

// Redirects: at most five, and never to another origin, where the bearer
// token would follow. They answer 303, which the client follows with a GET:
// Qt 6.4 sometimes fails to send a body again after a 307.
class RestRedirects : public RestStackTest {
protected:
    void SetUp() override
    {
        // other answers any GET with the good list body, so a followed cross-origin redirect would
        // succeed and be recorded there.
        other.route("GET", ".*", [](const httplib::Request &, httplib::Response &response) {
            FakeHttpServer::setJson(response, listAnswer);
        });
        // The 303 target on the main server, reached by GET once the redirect is followed.
        server.route("GET", listPath, [](const httplib::Request &, httplib::Response &response) {
            FakeHttpServer::setJson(response, listAnswer);
        });
        // With the base origin/same/, the list PUT lands on /same/v1/doctor/list-patient/ and is
        // sent on to the bare list path.
        redirect("/same" + listPath, listPath);
        // An absolute Location on the other server's origin.
        redirect("/away" + listPath, other.origin().toStdString() + listPath);
        // The base SetUp adds its catch-all PUT route and starts the main server after the routes
        // above.
        RestStackTest::SetUp();
        other.start();
    }

    void redirect(const std::string &from, const std::string &to)
    {
        // to is captured by value because the handler runs long after redirect has returned.
        server.route("PUT", from, [to](const httplib::Request &, httplib::Response &response) {
            response.status = 303;
            response.set_header("Location", to);
        });
    }

    FakeHttpServer other;
};

TEST_F(RestRedirects, WithinTheOriginAreFollowedWithTheToken)
{
    const auto repository = repositoryAt(server.origin() + QStringLiteral("/same/"));
    ASSERT_TRUE(isSuccess(listPatients(*repository)));
    const RecordedRequest last = server.requests().back();
    // The recorded path is the bare list path, so this is the followed GET, and it still carries
    // the token.
    EXPECT_EQ(last.path, listPath);
    EXPECT_EQ(last.header("Authorization"), "Bearer t0k3n");
}

TEST_F(RestRedirects, ToAnotherOriginAreRefused)
{
    const auto repository = repositoryAt(server.origin() + QStringLiteral("/away/"));
    const std::exception_ptr failure = errorOf(listPatients(*repository));
    ASSERT_NE(errorAs<HttpError>(failure), nullptr);
    // A refused redirect shows up as status 0, and the other server gets no request at all, so the
    // token never leaves the origin.
    EXPECT_EQ(errorAs<HttpError>(failure)->status(), 0);
    EXPECT_EQ(other.requestCount(), 0u);
}

TEST_F(RestRedirects, StopAfterFive)
{
    RedirectLoopServer loop;
    const auto repository = repositoryAt(loop.origin() + QLatin1Char('/'));
    const std::exception_ptr failure = errorOf(listPatients(*repository));
    ASSERT_NE(errorAs<HttpError>(failure), nullptr);
    EXPECT_EQ(errorAs<HttpError>(failure)->transportError(), QNetworkReply::TooManyRedirectsError);
    // Qt's own default would follow fifty.
    EXPECT_EQ(loop.deepestHop(), 5);
}

// Many calls in flight at once, as the sanitizer run exercises them.
TEST_F(RestStackTest, AThousandCallsRunClean)
{
    const auto repository = repositoryAt(base());
    // 40 rounds of 25 calls make 1000; each round creates all 25 tasks before settling any of
    // them, so they are in flight together.
    constexpr int rounds = 40;
    constexpr int perRound = 25;
    int succeeded = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<QCoro::Task<ListPatientsResponse>> calls;
        for (int i = 0; i < perRound; ++i) {
            ListPatientsRequest request;
            // Distinct ids from 0 to 999, so no two calls send the same request.
            request.doctor_id = round * perRound + i;
            calls.push_back(repository->listPatientsAPI(request));
        }
        for (auto &call : calls)
            succeeded += isSuccess(settled(std::move(call))) ? 1 : 0;
    }
    EXPECT_EQ(succeeded, rounds * perRound);
    // Exactly 1000 recorded requests means each call reached the server once, with no repeats.
    EXPECT_EQ(server.requestCount(), size_t(rounds * perRound));
}

} // namespace
