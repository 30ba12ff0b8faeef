/*
 * Sends raw HTTP requests straight to the fixture's fake storage server, bypassing the storage
 * client, to pin down rules the fake enforces. These are that listing prefixes end in a slash,
 * that object names form one encoded path segment, that media uploads store the request's
 * Content-Type, that synthetic objects are generated while being sent, and that answers are never
 * compressed. send() issues a request through a QNetworkAccessManager and waits up to ten seconds
 * for the status and body.
 */
#include "firebase/storage_fixture.h"

#include <httplib.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

// The fake is as strict as the real store where a client could get it wrong.
class FakeStorageServerTest : public StorageTest {
protected:
    // If the reply does not finish within 10000 ms, the expectation fails and whatever the reply
    // holds is still returned. A reply with no status reads as 0. The unique_ptr deletes the
    // reply.
    std::pair<int, QByteArray> send(QNetworkRequest request, const QByteArray &verb, const QByteArray &body = QByteArray())
    {
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }
    QUrl url(const QString &pathAndQuery) const { return QUrl(server.origin() + pathAndQuery); }

    QNetworkAccessManager network;
};

TEST_F(FakeStorageServerTest, ListingPrefixMustEndInASlash)
{
    // The prefix decodes to "42/Anna" with no trailing slash, so the listing is refused with 400.
    const auto [status, body] = send(QNetworkRequest(url("/v0/b/test-bucket/o?prefix=42%2FAnna&delimiter=%2F")), "GET");
    EXPECT_EQ(status, 400);
    EXPECT_NE(body.indexOf("ends with a single /"), -1);
}

TEST_F(FakeStorageServerTest, ObjectNameMustBeOneEncodedSegment)
{
    server.putObject("42/a.pdf", "x");
    // An unencoded slash splits the name into two segments and finds nothing. The %2F form names
    // the same object and succeeds.
    EXPECT_EQ(send(QNetworkRequest(url("/v0/b/test-bucket/o/42/a.pdf")), "GET").first, 404);
    EXPECT_EQ(send(QNetworkRequest(url("/v0/b/test-bucket/o/42%2Fa.pdf")), "GET").first, 200);
}

TEST_F(FakeStorageServerTest, MediaUploadTakesTheRequestsType)
{
    QNetworkRequest request(url("/v0/b/test-bucket/o?name=42%2Fnote.txt"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    EXPECT_EQ(send(request, "POST", "hello").first, 200);
    const auto object = server.object("42/note.txt");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->bytes, "hello");
    EXPECT_EQ(object->contentType, "text/plain");
}

TEST_F(FakeStorageServerTest, SyntheticObjectsAreGeneratedWhileSent)
{
    // The size is 3 MiB plus 5 bytes.
    server.addSyntheticObject("42/big", 3 * 1024 * 1024 + 5);
    const auto [status, body] = send(QNetworkRequest(url("/v0/b/test-bucket/o/42%2Fbig?alt=media")), "GET");
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(body == QByteArray::fromStdString(FakeStorageServer::syntheticBytes(0, 3 * 1024 * 1024 + 5)));
    // The stored object holds no bytes, so the served body was produced as it was sent.
    EXPECT_TRUE(server.object("42/big")->bytes.empty());
}

// The server library compresses text and JSON for a client that accepts
// brotli, at its slowest level, which cost the transfer tests a fifth of
// their time.
TEST_F(FakeStorageServerTest, AnswersGoOutUncompressedWhateverTheClientAccepts)
{
    server.putObject("42/data.csv", std::string(20000, 'a') + "\n", "text/csv");
    httplib::Client raw("127.0.0.1", server.port());
    // Decompression is turned off so that any Content-Encoding the server applied would stay
    // visible.
    raw.set_decompress(false);
    const httplib::Headers accepting{{"Accept-Encoding", "gzip, deflate, br"}};
    struct Case {
        const char *path;
        const char *type;
    };
    // Covers both the media download and the JSON metadata answer for the same object.
    for (const Case &item : {Case{"/v0/b/test-bucket/o/42%2Fdata.csv?alt=media", "text/csv"},
                             Case{"/v0/b/test-bucket/o/42%2Fdata.csv", "application/json; charset=utf-8"}}) {
        SCOPED_TRACE(item.path);
        const httplib::Result answer = raw.Get(item.path, accepting);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_FALSE(answer->has_header("Content-Encoding"));
        EXPECT_EQ(answer->get_header_value("Content-Type"), item.type);
    }
    const httplib::Result media = raw.Get("/v0/b/test-bucket/o/42%2Fdata.csv?alt=media", accepting);
    ASSERT_TRUE(media);
    EXPECT_TRUE(media->body == std::string(20000, 'a') + "\n");
}

} // namespace
