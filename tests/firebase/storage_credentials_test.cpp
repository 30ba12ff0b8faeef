/*
 * Checks how the storage client handles the identity token and which servers it will talk to. A
 * table of nine operations runs against a fake store holding 42/A/a.pdf. Each entry is a lambda
 * that makes one client call. The table drives three parameterized tests: every request carries
 * the token in a Firebase Authorization header, no token means no header, and without a token a
 * rule-checking store answers 403. Further tests cover a client with no credentials, a redirect
 * surfaced as an HttpError, which origins the constructor accepts, percent-encoding of object
 * paths and refusal of an empty path.
 */
#include "support/run_task.h"
#include "firebase/storage_fixture.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"

namespace {

using Operation = std::function<QCoro::Task<void>(FirebaseStorageClient &, const QString &directory)>;

// One table row: a display name, which also names the test instance, and the operation to run with
// the client and a scratch directory.
struct CredentialCase {
    const char *name;
    Operation operation;
};

// Lets GoogleTest print a failing row by its name instead of its raw bytes.
void PrintTo(const CredentialCase &c, std::ostream *out)
{
    *out << c.name;
}

const QString existing = QStringLiteral("42/A/a.pdf");

// Wrapping each call in discardResult gives every entry the same QCoro::Task<void> type. The
// directory argument is used only by the two file operations.
const std::vector<CredentialCase> operations = {
    {"List", [](auto &c, auto) { return discardResult(c.list(QStringLiteral("42/A"))); }},
    {"GetMetadata", [](auto &c, auto) { return discardResult(c.getMetadata(existing)); }},
    {"UpdateMetadata", [](auto &c, auto) { return discardResult(c.updateMetadata(existing, StorageCustomMetadata{{"k", "v"}})); }},
    {"UploadBytes",
     [](auto &c, auto) { return discardResult(c.uploadBytes(existing, "x", QString(), StorageCustomMetadata())); }},
    {"UploadFile",
     [](auto &c, const QString &d) {
         // The file is written inside the operation, so each test instance gets it in its own
         // fresh temporary directory.
         writeFile(d + "/up", QByteArray(600 * 1024, 'u'));
         return discardResult(c.uploadFile(existing, d + "/up", QString(), StorageCustomMetadata()));
     }},
    {"DownloadBytes", [](auto &c, auto) { return discardResult(c.downloadBytes(existing, 100)); }},
    {"DownloadToFile", [](auto &c, const QString &d) { return discardResult(c.downloadToFile(existing, d + "/down")); }},
    {"DownloadUrl", [](auto &c, auto) { return discardResult(c.downloadUrl(existing)); }},
    {"Delete", [](auto &c, auto) { return c.deleteObject(existing); }},
};

class Credential : public StorageTableTest<CredentialCase> {
protected:
    // Runs after the fixture constructor has started the server, so the object exists before each
    // operation.
    void SetUp() override { server.putObject(existing.toStdString(), "abc"); }
};

TEST_P(Credential, EveryRequestCarriesTheIdentityToken)
{
    runTask(GetParam().operation(*client, dir.path()));
    // Guards against an operation that sends nothing, which would let the loop below pass
    // vacuously.
    ASSERT_GT(server.requestCount(), 0u);
    for (const RecordedRequest &request : server.requests())
        EXPECT_EQ(request.header("Authorization"), "Firebase tok") << request.method << ' ' << request.path;
}

TEST_P(Credential, NoTokenMeansNoCredential)
{
    // With the token cleared, every request the operation makes must lack the Authorization header
    // entirely.
    credentials.setToken(QString());
    runTask(GetParam().operation(*client, dir.path()));
    ASSERT_GT(server.requestCount(), 0u);
    for (const RecordedRequest &request : server.requests())
        EXPECT_FALSE(request.hasHeader("Authorization")) << request.method << ' ' << request.path;
}

TEST_P(Credential, WithoutTokenARuleProtectedStoreRefuses)
{
    // The store now accepts only tok. The tokenless request must surface as an HttpError with
    // status 403 rather than be swallowed.
    server.setTokenValidator([](const std::string &token) { return token == "tok"; });
    credentials.setToken(QString());
    const HttpError failure = awaitFailure<HttpError>(GetParam().operation(*client, dir.path()));
    EXPECT_EQ(failure.status(), 403);
}

// The name lambda gives each instance its row name, e.g.
// Storage/Credential.NoTokenMeansNoCredential/List.
INSTANTIATE_TEST_SUITE_P(Storage, Credential, ::testing::ValuesIn(operations),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StorageClient, WorksWithoutCredentials)
{
    FakeStorageServer server("b");
    server.start();
    server.putObject("42/a", "abc");
    // A null credentials pointer is accepted; the download still works and sends no header.
    FirebaseStorageClient client(QUrl(server.origin()), QStringLiteral("b"), nullptr);

    EXPECT_EQ(runTask(client.downloadBytes(QStringLiteral("42/a"), 10)), "abc");
    EXPECT_FALSE(server.requests().back().hasHeader("Authorization"));
}

// A redirect could carry the credential elsewhere: it is an answer, not a detour.
TEST(StorageClient, RedirectsAreNotFollowed)
{
    FakeHttpServer server;
    // The redirect target would answer with valid JSON, so following the redirect would turn this
    // call into a success.
    server.route("GET", "/v0/b/b/o/42/a", [](const httplib::Request &, httplib::Response &response) {
        response.set_redirect("/elsewhere", 302);
    });
    server.route("GET", "/elsewhere", [](const httplib::Request &, httplib::Response &response) {
        FakeHttpServer::setJson(response, "{}");
    });
    server.start();
    StaticCredentials credentials(QStringLiteral("tok"));
    FirebaseStorageClient client(QUrl(server.origin()), QStringLiteral("b"), &credentials);

    const HttpError failure = awaitFailure<HttpError>(client.getMetadata(QStringLiteral("42/a")));

    // The 302 itself becomes the error status, and only the first request ever reached the server.
    EXPECT_EQ(failure.status(), 302);
    EXPECT_EQ(server.requestCount(), 1u);
}

struct OriginCase {
    const char *name;
    const char *origin;
    bool accepted;
};

void PrintTo(const OriginCase &c, std::ostream *out)
{
    *out << c.name;
}

class Origin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(Origin, OnlySecureOrLoopbackOriginsAreAccepted)
{
    const OriginCase &c = GetParam();
    // The client is built and dropped inside the lambda, so only the constructor's origin check
    // runs and no request is made.
    auto make = [&] { FirebaseStorageClient client(QUrl(QString::fromLatin1(c.origin)), QStringLiteral("b"), nullptr); };
    if (c.accepted)
        EXPECT_NO_THROW(make());
    else
        EXPECT_THROW(make(), AppException);
}

INSTANTIATE_TEST_SUITE_P(Storage, Origin,
                         ::testing::Values(OriginCase{"Https", "https://firebasestorage.googleapis.com", true},
                                           OriginCase{"LoopbackHttp", "http://127.0.0.1:9199", true},
                                           OriginCase{"LocalhostHttp", "http://localhost:9199", true},
                                           OriginCase{"RemoteHttp", "http://firebasestorage.googleapis.com", false},
                                           OriginCase{"NoHost", "storage", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StorageTest, ObjectPathsTravelAsOneEncodedSegment)
{
    // The path holds a space, a non-ASCII letter and the characters + # ? % & that would otherwise
    // split or end a URL.
    const QString path = QStringLiteral("42/Anna Müller/a+b#?%&.pdf");
    const std::string stored = path.toStdString();

    runTask(client->uploadBytes(path, "content", QStringLiteral("application/pdf"), StorageCustomMetadata()));
    const StorageObjectMetadata metadata = runTask(client->getMetadata(path));
    const QByteArray bytes = runTask(client->downloadBytes(path, 100));
    const StorageListing listing = runTask(client->list(QStringLiteral("42/Anna Müller")));
    runTask(client->deleteObject(path));

    EXPECT_EQ(metadata.name, path);
    EXPECT_EQ(bytes, "content");
    EXPECT_EQ(listing.items, QStringList({path}));
    EXPECT_FALSE(server.contains(stored));
    // The whole path, slashes included, is percent-encoded as UTF-8; e.g. ü becomes %C3%BC and /
    // becomes %2F.
    const std::string segment = "42%2FAnna%20M%C3%BCller%2Fa%2Bb%23%3F%25%26.pdf";
    // The query is cut off before comparing, so only the object segment of each GET is checked.
    for (const RecordedRequest &request : requestsOf("GET", "/v0/b/test-bucket/o/"))
        EXPECT_EQ(request.target.substr(0, request.target.find('?')), "/v0/b/test-bucket/o/" + segment);
    // The upload names the object in a name query parameter, which the server receives decoded
    // back to the original path.
    EXPECT_EQ(requestsOf("POST")[0].params.find("name")->second, stored);
}

TEST_F(StorageTest, EmptyObjectPathIsRefusedWithoutARequest)
{
    // Both calls must throw before sending anything, as the zero request count below confirms.
    EXPECT_THROW(runTask(client->deleteObject(QString())), AppException);
    EXPECT_THROW(runTask(client->getMetadata(QString())), AppException);
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
