#include "support/run_task.h"
#include "firebase/storage_fixture.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

using Metadata = FakeStorageServer::Metadata;

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

struct BytesCase {
    const char *name;
    QByteArray data;
    QString contentType;
    StorageCustomMetadata metadata;
    std::string storedType;
};

void PrintTo(const BytesCase &c, std::ostream *out)
{
    *out << c.name;
}

class UploadBytes : public StorageTableTest<BytesCase> {};

TEST_P(UploadBytes, StoresTheObjectInOneMultipartRequest)
{
    const BytesCase &c = GetParam();
    const QString path = QStringLiteral("42/A/") + QString::fromLatin1(c.name);

    const StorageObjectMetadata metadata = runTask(client->uploadBytes(path, c.data, c.contentType, c.metadata));

    const auto object = server.object(path.toStdString());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->bytes, c.data.toStdString());
    EXPECT_EQ(object->contentType, c.storedType);
    Metadata expected;
    for (const auto &[key, value] : c.metadata.entries())
        expected.emplace_back(key.toStdString(), value.toStdString());
    EXPECT_EQ(object->metadata, expected);
    EXPECT_EQ(metadata.size, c.data.size());
    EXPECT_EQ(metadata.customMetadata, c.metadata);

    const auto posts = requestsOf("POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].header("X-Goog-Upload-Protocol"), "multipart");
    EXPECT_EQ(posts[0].header("Content-Type").rfind("multipart/related; boundary=", 0), 0u);
    EXPECT_EQ(posts[0].params.find("name")->second, path.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Storage, UploadBytes,
    ::testing::Values(BytesCase{"typed.pdf", "%PDF-1.4 body", "application/pdf",
                                StorageCustomMetadata{{"originalName", "typed.pdf"}, {"uploadedAt", "2024-03-05T14:07:09.120"}},
                                "application/pdf"},
                      BytesCase{"untyped", "a,b\n1,2\n", QString(), StorageCustomMetadata(), "application/octet-stream"},
                      BytesCase{".keep", QByteArray(), QString(), StorageCustomMetadata(), "application/octet-stream"},
                      BytesCase{"marker", QByteArray(1, '\0'), "text/plain",
                                StorageCustomMetadata{{"folderColor", "#4986e7"}, {"modifiedTime", "2024-03-05T14:07:09.120"}},
                                "text/plain"},
                      BytesCase{"binary", QByteArray("--x\r\n--\r\n\r\n\0\xff", 13) + randomBytes(4096), "application/octet-stream",
                                StorageCustomMetadata(), "application/octet-stream"}),
    [](const auto &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

TEST_F(StorageTest, UploadFileSendsResumableChunksFromDisk)
{
    const qint64 chunk = 4 * FirebaseStorageClient::chunkGranularity; // 1 MiB
    const QByteArray content = randomBytes(5 * chunk + 1000);
    const QString local = tempPath(QStringLiteral("big.bin"));
    writeFile(local, content);
    client->setUploadChunkSize(chunk);
    const StorageCustomMetadata metadata{{"originalName", "big.bin"}, {"uploadedAt", "2024-03-05T14:07:09.120"}};
    std::vector<std::pair<qint64, qint64>> progress;
    auto record = [&](qint64 done, qint64 total) { progress.emplace_back(done, total); };

    const StorageObjectMetadata stored = runTask(client->uploadFile(
        QStringLiteral("42/A/big.bin"), local, QStringLiteral("application/x-test"), metadata, record));

    const auto object = server.object("42/A/big.bin");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->bytes == content.toStdString());
    EXPECT_EQ(object->contentType, "application/x-test");
    EXPECT_EQ(object->metadata, (Metadata{{"originalName", "big.bin"}, {"uploadedAt", "2024-03-05T14:07:09.120"}}));
    EXPECT_EQ(stored.size, content.size());
    EXPECT_EQ(stored.md5Hash, QCryptographicHash::hash(content, QCryptographicHash::Md5).toBase64());
    EXPECT_EQ(server.openUploads(), 0u);

    const auto posts = requestsOf("POST");
    ASSERT_EQ(posts.size(), 7u); // start and six chunks
    EXPECT_EQ(posts[0].header("X-Goog-Upload-Protocol"), "resumable");
    EXPECT_EQ(posts[0].header("X-Goog-Upload-Command"), "start");
    EXPECT_EQ(posts[0].header("X-Goog-Upload-Header-Content-Length"), std::to_string(content.size()));
    for (size_t i = 1; i < posts.size(); ++i) {
        const bool last = i + 1 == posts.size();
        EXPECT_EQ(posts[i].header("X-Goog-Upload-Command"), last ? "upload, finalize" : "upload");
        EXPECT_EQ(posts[i].header("X-Goog-Upload-Offset"), std::to_string((i - 1) * chunk));
        EXPECT_EQ(posts[i].bodySize, last ? 1000u : size_t(chunk));
    }
    ASSERT_EQ(progress.size(), 6u);
    EXPECT_EQ(progress.back(), std::make_pair(qint64(content.size()), qint64(content.size())));
}

// The connection drops before a later chunk is answered: the network layer
// sends that chunk again, read from the slice's start once more.
TEST_F(StorageTest, AChunkSentAgainAfterADroppedConnectionIsTheSameSlice)
{
    const qint64 chunk = FirebaseStorageClient::chunkGranularity;
    const QByteArray content = randomBytes(4 * chunk + 1000);
    const QString local = tempPath(QStringLiteral("big.bin"));
    writeFile(local, content);
    client->setUploadChunkSize(chunk);
    // The start, then chunks: the third chunk's first try gets no answer.
    server.addFault({.method = "POST", .nth = 4, .drop = true});

    runTask(client->uploadFile(QStringLiteral("42/A/big.bin"), local, QStringLiteral("application/x-test"),
                               StorageCustomMetadata()));

    const auto object = server.object("42/A/big.bin");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->bytes == content.toStdString());
    // The start, five chunks and the third one's second try.
    EXPECT_EQ(requestsOf("POST").size(), 7u);
}

TEST_F(StorageTest, UploadFileOfZeroBytesFinalisesAtOnce)
{
    const QString local = tempPath(QStringLiteral("empty"));
    writeFile(local, QByteArray());

    runTask(client->uploadFile(QStringLiteral("42/A/empty"), local, QString(), StorageCustomMetadata()));

    ASSERT_TRUE(server.contains("42/A/empty"));
    EXPECT_EQ(server.object("42/A/empty")->size, 0u);
    const auto posts = requestsOf("POST");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].header("X-Goog-Upload-Command"), "upload, finalize");
}

TEST_F(StorageTest, UploadFileFailsWhenAChunkIsRefused)
{
    const qint64 chunk = FirebaseStorageClient::chunkGranularity;
    const QString local = tempPath(QStringLiteral("f.bin"));
    writeFile(local, randomBytes(3 * chunk));
    client->setUploadChunkSize(chunk);
    server.addFault(FakeFault{.method = "POST", .nth = 3, .status = 503,
                              .body = R"({"error":{"code":503,"message":"Service Unavailable"}})"});

    const HttpError failure = awaitFailure<HttpError>(
        client->uploadFile(QStringLiteral("42/A/f.bin"), local, QString(), StorageCustomMetadata()));

    EXPECT_EQ(failure.status(), 503);
    EXPECT_FALSE(server.contains("42/A/f.bin"));
    EXPECT_EQ(requestsOf("POST").size(), 3u);
}

TEST_F(StorageTest, UploadFileFailsWhenTheFileShrinksMeanwhile)
{
    const qint64 chunk = FirebaseStorageClient::chunkGranularity;
    const QString local = tempPath(QStringLiteral("f.bin"));
    writeFile(local, randomBytes(3 * chunk));
    client->setUploadChunkSize(chunk);
    auto shrink = [&](qint64 done, qint64) {
        if (done == chunk)
            QFile::resize(local, chunk + 10);
    };

    const AppException failure = awaitFailure<AppException>(
        client->uploadFile(QStringLiteral("42/A/f.bin"), local, QString(), StorageCustomMetadata(), shrink));

    EXPECT_NE(failure.message().indexOf(QLatin1String("shorter than expected")), -1);
    EXPECT_FALSE(server.contains("42/A/f.bin"));
}

TEST_F(StorageTest, UploadFileOfAMissingFileSendsNothing)
{
    const AppException failure = awaitFailure<AppException>(client->uploadFile(
        QStringLiteral("42/A/x"), tempPath(QStringLiteral("missing")), QString(), StorageCustomMetadata()));
    EXPECT_NE(failure.message().indexOf(QLatin1String("Cannot read")), -1);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(StorageTest, ChunkSizeIsAMultipleOfTheGranularity)
{
    client->setUploadChunkSize(1);
    EXPECT_EQ(client->uploadChunkSize(), FirebaseStorageClient::chunkGranularity);
    client->setUploadChunkSize(FirebaseStorageClient::chunkGranularity * 3 + 1);
    EXPECT_EQ(client->uploadChunkSize(), FirebaseStorageClient::chunkGranularity * 4);
}

// A server that hands out an upload address on another host: the
// credential and the file must not follow it.
TEST(StorageUploadAddress, ForeignUploadAddressIsRefused)
{
    FakeHttpServer server;
    server.routeStreaming("POST", "/v0/b/bucket/o",
                          [](const httplib::Request &, httplib::Response &response, const httplib::ContentReader &reader) {
                              reader([](const char *, size_t) { return true; });
                              response.status = 200;
                              response.set_header("X-Goog-Upload-Status", "active");
                              response.set_header("X-Goog-Upload-URL", "http://127.0.0.2:9/v0/b/bucket/o?upload_id=1");
                          });
    server.start();
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("f"));
    writeFile(local, "abc");
    StaticCredentials credentials(QStringLiteral("tok"));
    FirebaseStorageClient client(QUrl(server.origin()), QStringLiteral("bucket"), &credentials);

    const AppException failure = awaitFailure<AppException>(
        client.uploadFile(QStringLiteral("42/f"), local, QString(), StorageCustomMetadata()));

    EXPECT_NE(failure.message().indexOf(QLatin1String("unexpected upload address")), -1);
    EXPECT_EQ(server.requestCount(), 1u);
}

} // namespace
