/*
 * Tests the database client against a fake realtime database. It checks the REST verb and the
 * ".json"-suffixed path each operation uses, and that a rename is a single multi-path PATCH at the
 * root. It also checks that server timestamps are sent as the placeholder and resolved by the
 * fake, and that the token travels as the auth query parameter. Further cases check that refused
 * or failing requests surface as HttpError with their status and body, and how keys are
 * percent-encoded or rejected. requestsOf() filters what the fake recorded by method, and
 * database.value() reads the fake's stored tree directly without sending a request.
 */
#include "platform/firebase/firebase_database_client.h"
#include "platform/http/http_error.h"
#include "support/fake_realtime_database.h"
#include "support/run_task.h"
#include "support/static_credentials.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using json = nlohmann::ordered_json;

// Members are constructed in declaration order. The database and credentials come before the
// client, so the client's initializer can use their origin and address.
class DatabaseTest : public ::testing::Test {
protected:
    DatabaseTest()
        : credentials(QStringLiteral("tok"))
        , client(QUrl(database.origin()), &credentials)
    {
        database.start();
    }

    // Keeps the recorded order and drops requests with any other method.
    std::vector<RecordedRequest> requestsOf(const std::string &method) const
    {
        std::vector<RecordedRequest> matching;
        for (const RecordedRequest &request : database.requests()) {
            if (request.method == method)
                matching.push_back(request);
        }
        return matching;
    }

    FakeRealtimeDatabase database;
    StaticCredentials credentials;
    FirebaseDatabaseClient client;
};

// A complete folder record whose two time fields are the server timestamp placeholder. The parent
// is fixed to 42/Anna.
json folderRecord(const std::string &path, const std::string &name)
{
    json record = json::object();
    record["path"] = path;
    record["name"] = name;
    record["parent"] = "42/Anna";
    record["folderColor"] = "#4986e7";
    record["date"] = "2024-03-05T14:07:09.120";
    record["modifiedTime"] = FirebaseDatabaseClient::serverTimestamp();
    record["updatedAt"] = FirebaseDatabaseClient::serverTimestamp();
    return record;
}

TEST_F(DatabaseTest, SetGetUpdateAndRemove)
{
    // A path that holds nothing reads back as JSON null, not as an error.
    EXPECT_TRUE(runTask(client.get(QStringLiteral("folders/42_Anna_Scans"))).is_null());

    const json record = json::parse(R"({"path":"42/Anna/Scans","name":"Scans","folderColor":"#fff"})");
    runTask(client.set(QStringLiteral("folders/42_Anna_Scans"), record));
    EXPECT_EQ(runTask(client.get(QStringLiteral("folders/42_Anna_Scans"))), record);

    const json change = json::parse(R"({"folderColor":"#000","name":"Scans 2"})");
    runTask(client.update(QStringLiteral("folders/42_Anna_Scans"), change));
    // PATCH merges the given keys, so "path" survives while "name" and "folderColor" change.
    EXPECT_EQ(database.value("folders/42_Anna_Scans"),
              json::parse(R"({"path":"42/Anna/Scans","name":"Scans 2","folderColor":"#000"})"));

    runTask(client.remove(QStringLiteral("folders/42_Anna_Scans")));
    // The removed record was the only data, so the whole root becomes null.
    EXPECT_TRUE(database.value().is_null());

    // The five requests are the initial empty GET, PUT, GET, PATCH and DELETE, in that order. The
    // final checks read the fake directly and are not recorded.
    const std::vector<std::string> methods{"GET", "PUT", "GET", "PATCH", "DELETE"};
    const auto recorded = database.requests();
    ASSERT_EQ(recorded.size(), methods.size());
    for (size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(recorded[i].method, methods[i]);
        EXPECT_EQ(recorded[i].path, "/folders/42_Anna_Scans.json");
    }
}

TEST_F(DatabaseTest, RenameIsOneMultiPathUpdateAtTheRoot)
{
    database.setValue("folders/42_Anna_Old", json::parse(R"({"path":"42/Anna/Old","name":"Old"})"));
    database.setValue("folders/42_Anna_Other", json::parse(R"({"path":"42/Anna/Other"})"));
    json paths = json::object();
    paths["folders/42_Anna_New"] = folderRecord("42/Anna/New", "New");
    // A null value in a multi-path update deletes that path, so old and new change in one write.
    paths["folders/42_Anna_Old"] = nullptr;

    runTask(client.updateRoot(paths));

    const auto patches = requestsOf("PATCH");
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].path, "/.json");
    // The body is exactly the path map. The untouched sibling at 42_Anna_Other shows that a root
    // PATCH does not replace the rest of the tree.
    EXPECT_EQ(json::parse(patches[0].body), paths);
    EXPECT_TRUE(database.value("folders/42_Anna_Old").is_null());
    EXPECT_EQ(database.value("folders/42_Anna_New/name"), "New");
    EXPECT_EQ(database.value("folders/42_Anna_Other/path"), "42/Anna/Other");
}

TEST_F(DatabaseTest, ServerTimestampTravelsAsThePlaceholder)
{
    // Brackets the write, so the fake's resolved timestamp must fall between these two readings.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    runTask(client.set(QStringLiteral("folders/42_Anna_Scans"), folderRecord("42/Anna/Scans", "Scans")));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const auto puts = requestsOf("PUT");
    ASSERT_EQ(puts.size(), 1u);
    const json sent = json::parse(puts[0].body);
    EXPECT_EQ(sent.value("modifiedTime", json()), json::parse(R"({".sv":"timestamp"})"));
    EXPECT_EQ(sent.value("updatedAt", json()), json::parse(R"({".sv":"timestamp"})"));
    const json stored = database.value("folders/42_Anna_Scans/updatedAt");
    ASSERT_TRUE(stored.is_number_integer());
    EXPECT_GE(stored.get<qint64>(), before);
    EXPECT_LE(stored.get<qint64>(), after);
}

TEST_F(DatabaseTest, TheTokenTravelsAsTheAuthParameter)
{
    runTask(client.get(QStringLiteral("folders")));
    // With an empty token the client omits the auth parameter entirely. The check on the target
    // shows that no query string is left at all.
    credentials.setToken(QString());
    runTask(client.get(QStringLiteral("folders")));

    const auto recorded = database.requests();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].params.find("auth")->second, "tok");
    EXPECT_EQ(recorded[1].params.count("auth"), 0u);
    EXPECT_EQ(recorded[1].target, "/folders.json");
}

TEST_F(DatabaseTest, RefusedRequestsAreHttpErrorsWithTheDatabasesMessage)
{
    // Only the token "other" is accepted, so the client's "tok" is refused.
    database.setAuthValidator([](const std::string &token) { return token == "other"; });

    const HttpError failure = awaitFailure<HttpError>(client.remove(QStringLiteral("files/42_Anna_x_pdf")));

    EXPECT_EQ(failure.status(), 401);
    EXPECT_EQ(failure.body(), json::parse(R"({"error":"Permission denied"})"));
}

TEST_F(DatabaseTest, KeysTravelPercentEncoded)
{
    // Space, %, ?, &, = and + are all encoded. Ü is encoded as its UTF-8 bytes, C3 9C. The fake
    // decodes the key back, so the value is stored under the raw key.
    const QString key = QStringLiteral("a b%c?d&e=f+Ü");
    runTask(client.set(QStringLiteral("folders/") + key, json("v")));

    EXPECT_EQ(database.value("folders/" + key.toStdString()), "v");
    // Cuts the target at '?' to drop the auth query and compare only the encoded path.
    EXPECT_EQ(database.requests()[0].target.substr(0, database.requests()[0].target.find('?')),
              "/folders/a%20b%25c%3Fd%26e%3Df%2B%C3%9C.json");
}

// The name labels both the generated test and its printed parameter.
struct RefusedKeyCase {
    const char *name;
    const char *path;
};

// Lets the test framework print a case by its name rather than as raw bytes.
void PrintTo(const RefusedKeyCase &c, std::ostream *out)
{
    *out << c.name;
}

class RefusedKey : public DatabaseTest, public ::testing::WithParamInterface<RefusedKeyCase> {};

TEST_P(RefusedKey, IsRefusedByTheDatabase)
{
    const HttpError failure = awaitFailure<HttpError>(client.set(QString::fromUtf8(GetParam().path), json("v")));
    EXPECT_EQ(failure.status(), 400);
    // The refused write stores nothing.
    EXPECT_TRUE(database.value().is_null());
}

INSTANTIATE_TEST_SUITE_P(Database, RefusedKey,
                         ::testing::Values(RefusedKeyCase{"Dot", "folders/a.b"}, RefusedKeyCase{"Hash", "folders/a#b"},
                                           RefusedKeyCase{"Dollar", "folders/a$b"},
                                           RefusedKeyCase{"Bracket", "folders/a[b]"},
                                           RefusedKeyCase{"ControlCharacter", "folders/a\x01" "b"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DatabaseTest, ServerFailureIsAnHttpError)
{
    // Answers the next request with 503 and an error body instead of serving it.
    database.addFault(FakeFault{.status = 503, .body = R"({"error":"Service Unavailable"})"});
    const HttpError failure = awaitFailure<HttpError>(client.get(QStringLiteral("folders")));
    EXPECT_EQ(failure.status(), 503);
}

} // namespace
