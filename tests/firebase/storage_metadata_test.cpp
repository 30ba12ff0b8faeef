/*
 * Tests reading and changing object metadata through the client, and decoding object resources.
 * Metadata read back must match the fake's stored object field by field, and a non-JSON answer
 * must give a text that names the file. An update sends one PATCH that sets keys, removes keys as
 * nulls and changes the content type only when one is given. A table feeds
 * StorageObjectMetadata::fromJson sizes as text or number, several tokens, a size beyond 32 bits
 * and invalid input.
 */
#include "support/run_task.h"
#include "firebase/storage_fixture.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"

namespace {

using Metadata = FakeStorageServer::Metadata;

// Converts to the fake's list of string pairs, keeping the order of entries(), so comparing also
// checks order.
Metadata stored(const StorageCustomMetadata &metadata)
{
    Metadata entries;
    for (const auto &[key, value] : metadata.entries())
        entries.emplace_back(key.toStdString(), value.toStdString());
    return entries;
}

TEST_F(StorageTest, MetadataCarriesTheObjectsFields)
{
    server.putObject("42/Anna/scan.pdf", "hello", "application/pdf",
                     Metadata{{"originalName", "scan.pdf"}, {"uploadedAt", "2024-03-05T14:07:09.120"}});
    // A copy of the stored object, so the test compares against the md5 and token the server
    // generated.
    const FakeStorageServer::Object object = *server.object("42/Anna/scan.pdf");

    const StorageObjectMetadata metadata = runTask(client->getMetadata(QStringLiteral("42/Anna/scan.pdf")));

    EXPECT_EQ(metadata.name, "42/Anna/scan.pdf");
    EXPECT_EQ(metadata.bucket, "test-bucket");
    EXPECT_EQ(metadata.size, 5);
    EXPECT_EQ(metadata.contentType, "application/pdf");
    EXPECT_EQ(metadata.md5Hash.toStdString(), object.md5Hash);
    EXPECT_EQ(metadata.downloadTokens.toStdString(), object.downloadTokens);
    EXPECT_TRUE(metadata.updated.isValid());
    EXPECT_TRUE(metadata.timeCreated.isValid());
    EXPECT_EQ(stored(metadata.customMetadata), object.metadata);
}

// The text names the file the doctor knows, never the request's address.
TEST_F(StorageTest, AnAnswerThatIsNotJsonNamesTheFileNotTheAddress)
{
    server.putObject("42/Anna/scan.pdf", "hello", "application/pdf", Metadata{});
    // An HTML page with status 200 reaches the client where JSON is expected.
    FakeFault garbled;
    garbled.method = "GET";
    garbled.status = 200;
    garbled.body = "<html>proxy login</html>";
    garbled.contentType = "text/html";
    server.addFault(garbled);

    const QString text = failureOf(client->getMetadata(QStringLiteral("42/Anna/scan.pdf")));

    // The text names only scan.pdf, with neither the folder path nor the request URL.
    EXPECT_EQ(text, QStringLiteral("Exception: Invalid answer from the storage server for \"scan.pdf\""));
}

TEST_F(StorageTest, MetadataUpdateMergesAndRemovesKeys)
{
    server.putObject("42/A/.keep", "", "application/octet-stream", Metadata{{"a", "1"}, {"b", "2"}});
    const StorageCustomMetadata set{{"b", "3"}, {"c", "4"}};
    const QStringList remove{"a"};

    // Sets b=3 and c=4, removes a and sets the type to text/plain; b's old value 2 is overwritten.
    const StorageObjectMetadata updated = runTask(
        client->updateMetadata(QStringLiteral("42/A/.keep"), set, remove, QStringLiteral("text/plain")));

    const Metadata expected{{"b", "3"}, {"c", "4"}};
    EXPECT_EQ(stored(updated.customMetadata), expected);
    EXPECT_EQ(updated.contentType, "text/plain");
    EXPECT_EQ(server.object("42/A/.keep")->metadata, expected);
    EXPECT_EQ(server.object("42/A/.keep")->contentType, "text/plain");
    const auto patches = requestsOf("PATCH");
    ASSERT_EQ(patches.size(), 1u);
    // Removed keys appear in the same metadata object as nulls, after the set keys, and
    // contentType follows.
    EXPECT_EQ(patches[0].body, R"({"metadata":{"b":"3","c":"4","a":null},"contentType":"text/plain"})");
}

TEST_F(StorageTest, MetadataUpdateWithoutContentTypeKeepsIt)
{
    server.putObject("42/A/x.pdf", "x", "application/pdf", Metadata{{"a", "1"}});
    const StorageCustomMetadata set{{"b", "2"}};

    runTask(client->updateMetadata(QStringLiteral("42/A/x.pdf"), set));

    EXPECT_EQ(server.object("42/A/x.pdf")->contentType, "application/pdf");
    EXPECT_EQ(server.object("42/A/x.pdf")->metadata, (Metadata{{"a", "1"}, {"b", "2"}}));
    // Without a content type the body holds only metadata, so the stored type stays, and the
    // unnamed key a is kept.
    EXPECT_EQ(requestsOf("PATCH")[0].body, R"({"metadata":{"b":"2"}})");
}

struct ResourceCase {
    const char *name;
    const char *json;
    qint64 size;
    const char *firstToken;
    bool valid;
};

void PrintTo(const ResourceCase &c, std::ostream *out)
{
    *out << c.name;
}

class ObjectResource : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(ObjectResource, Decodes)
{
    const ResourceCase &c = GetParam();
    const auto json = nlohmann::ordered_json::parse(c.json);
    // Invalid rows must throw AppException rather than yield a partly filled result.
    if (!c.valid) {
        EXPECT_THROW(StorageObjectMetadata::fromJson(json), AppException);
        return;
    }
    const StorageObjectMetadata metadata = StorageObjectMetadata::fromJson(json);
    EXPECT_EQ(metadata.size, c.size);
    // firstDownloadToken is the text before the first comma, e.g. t1 from t1,t2, and is empty when
    // the field is absent.
    EXPECT_EQ(metadata.firstDownloadToken(), QString::fromLatin1(c.firstToken));
}

INSTANTIATE_TEST_SUITE_P(
    Storage, ObjectResource,
    ::testing::Values(ResourceCase{"SizeAsText", R"({"name":"a","size":"14","downloadTokens":"t1"})", 14, "t1", true},
                      ResourceCase{"SizeAsNumber", R"({"name":"a","size":7})", 7, "", true},
                      ResourceCase{"SeveralTokens", R"({"name":"a","size":"0","downloadTokens":"t1,t2"})", 0, "t1", true},
                      ResourceCase{"LargeSize", R"({"name":"a","size":"3221225472"})", 3221225472LL, "", true},
                      ResourceCase{"BadSize", R"({"name":"a","size":"x"})", 0, "", false},
                      ResourceCase{"NotAnObjectResource", R"({"error":{"code":404}})", 0, "", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
