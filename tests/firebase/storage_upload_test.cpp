/*
 * Tests the cloud storage client's uploads against fake HTTP stores. uploadBytes sends one
 * multipart request. uploadFile starts a resumable upload and sends the file with an "upload,
 * finalize" command; after a broken connection it asks with "query" how much the store holds and
 * resumes from that offset. The fixture's server records every request and injects faults by
 * method and request number: it can drop a request, cut it after some body bytes, hold it, or
 * answer with a status. The tests then read the headers of the recorded POSTs to check the
 * exchange. ScriptedUploadStore takes that server's place where a test must script the store's
 * answers, to show that a reported size other than the file's fails the upload and that an upload
 * address off the store's origin is refused.
 */
#include "support/run_task.h"
#include "firebase/storage_fixture.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"
#include "utils/failure_text.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTest>

namespace {

using Metadata = FakeStorageServer::Metadata;

// Fills `size` bytes from a generator seeded with 7, so every call with the same size yields the
// same bytes.
QByteArray randomBytes(qsizetype size)
{
    // Left uninitialized because the loop below writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// One uploadBytes case: `name` is both the object's last path segment and the printed case name.
// `storedType` is the content type the store must end with; for an empty `contentType` the cases
// below expect application/octet-stream.
struct BytesCase {
    const char *name;
    QByteArray data;
    QString contentType;
    StorageCustomMetadata metadata;
    std::string storedType;
};

// Makes gtest print a case by its name instead of dumping its fields.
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
    // The server keeps custom metadata as a sequence of string pairs, so the expected list is
    // built in the order of the entries.
    Metadata expected;
    for (const auto &[key, value] : c.metadata.entries())
        expected.emplace_back(key.toStdString(), value.toStdString());
    EXPECT_EQ(object->metadata, expected);
    EXPECT_EQ(metadata.size, c.data.size());
    EXPECT_EQ(metadata.customMetadata, c.metadata);

    // Exactly one POST may reach the store: bytes and metadata travel together in one multipart
    // body, with no resumable start.
    const auto posts = requestsOf("POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].header("X-Goog-Upload-Protocol"), "multipart");
    // rfind with position 0 can only match at the start, so this checks that Content-Type begins
    // with the multipart prefix.
    EXPECT_EQ(posts[0].header("Content-Type").rfind("multipart/related; boundary=", 0), 0u);
    // The object's name is passed as the `name` query parameter and must equal the full path.
    EXPECT_EQ(posts[0].params.find("name")->second, path.toStdString());
}

// The cases are a typed upload with custom metadata, one without a content type, an empty body, a
// single NUL byte, and a binary body. The binary body's first 13 bytes hold dashes, CR LF pairs, a
// NUL and 0xff, followed by 4096 random bytes. Every body must come through the multipart framing
// unchanged.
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
        // gtest accepts only letters, digits and underscores in parameter names, so dots become
        // underscores: ".keep" runs as "_keep" and "typed.pdf" as "typed_pdf".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

// A file of 5 MiB plus 1000 bytes (5243880 bytes) goes through a resumable upload: one start POST,
// then one POST that carries the whole body with "upload, finalize" at offset 0.
TEST_F(StorageTest, UploadFileStreamsTheWholeFileInOneRequest)
{
    const QByteArray content = randomBytes(5 * 1024 * 1024 + 1000);
    const QString local = tempPath(QStringLiteral("big.bin"));
    writeFile(local, content);
    const StorageCustomMetadata metadata{{"originalName", "big.bin"}, {"uploadedAt", "2024-03-05T14:07:09.120"}};
    // Every progress callback is recorded. An upload without breaks must report exactly once, with
    // done equal to total.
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
    // The returned hash must be the base64 of the MD5 digest of exactly the bytes written.
    EXPECT_EQ(stored.md5Hash, QCryptographicHash::hash(content, QCryptographicHash::Md5).toBase64());
    // No resumable session may stay open on the server after the upload has finalized.
    EXPECT_EQ(server.openUploads(), 0u);

    const auto posts = requestsOf("POST");
    ASSERT_EQ(posts.size(), 2u); // the start and the file
    EXPECT_EQ(posts[0].header("X-Goog-Upload-Protocol"), "resumable");
    EXPECT_EQ(posts[0].header("X-Goog-Upload-Command"), "start");
    // The start announces the full length before any byte of the file is sent.
    EXPECT_EQ(posts[0].header("X-Goog-Upload-Header-Content-Length"), std::to_string(content.size()));
    EXPECT_EQ(posts[1].header("X-Goog-Upload-Command"), "upload, finalize");
    EXPECT_EQ(posts[1].header("X-Goog-Upload-Offset"), "0");
    EXPECT_EQ(posts[1].bodySize, size_t(content.size()));
    EXPECT_EQ(progress, (std::vector<std::pair<qint64, qint64>>{{content.size(), content.size()}}));
}

// Connections that break while the file goes out: each time the store is
// asked what it has, and the upload goes on from there.
struct BreakCase {
    const char *name;
    std::vector<FakeFault> faults;       // on the POSTs: 1 the start, then uploads and queries in turn
    std::vector<std::string> offsets;   // of the uploads, in order
};

void PrintTo(const BreakCase &c, std::ostream *out)
{
    *out << c.name;
}

class UploadBreaks : public StorageTableTest<BreakCase> {};

// 3 MiB plus 1000 bytes, that is 3146728 bytes, so every cut point in the cases below, up to
// 2001000, falls inside the file and leaves a remainder to resend.
constexpr size_t breakFileSize = 3 * 1024 * 1024 + 1000;

// Runs an upload through the case's faults. It checks that the store still ends with the whole
// file, and that each upload request starts at the offset reported by the query before it.
TEST_P(UploadBreaks, GoOnFromWhatTheStoreTook)
{
    const BreakCase &c = GetParam();
    const QByteArray content = randomBytes(qsizetype(breakFileSize));
    const QString local = tempPath(QStringLiteral("big.bin"));
    writeFile(local, content);
    // Faults attach to POST numbers counted from the start request, which is POST 1.
    for (const FakeFault &fault : c.faults)
        server.addFault(fault);

    const StorageObjectMetadata stored = runTask(client->uploadFile(
        QStringLiteral("42/A/big.bin"), local, QStringLiteral("application/x-test"), StorageCustomMetadata()));

    const auto object = server.object("42/A/big.bin");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->bytes == content.toStdString());
    EXPECT_EQ(stored.md5Hash, QCryptographicHash::hash(content, QCryptographicHash::Md5).toBase64());
    std::vector<std::string> offsets;
    // Each POST is the start, a query after a break, or an upload. Only uploads carry an offset,
    // so the list built here is the sequence of resume points.
    for (const RecordedRequest &post : requestsOf("POST")) {
        const std::string command = post.header("X-Goog-Upload-Command");
        if (command == "upload, finalize")
            offsets.push_back(post.header("X-Goog-Upload-Offset"));
        else
            EXPECT_TRUE(command == "start" || command == "query") << command;
    }
    EXPECT_EQ(offsets, c.offsets);
}

// In "twice_further_on", POST 2 breaks after 1000 body bytes, so the query in POST 3 reports 1000
// and POST 4 resumes there. POST 4 breaks after 2000000 more bytes, so POST 6 resumes at 1000 +
// 2000000 = 2001000. In "after_the_whole_file_arrived" the query reports a finished object, so no
// second upload is sent.
INSTANTIATE_TEST_SUITE_P(
    Storage, UploadBreaks,
    ::testing::Values(
        BreakCase{"before_any_byte_was_taken", {FakeFault{.method = "POST", .nth = 2, .drop = true}}, {"0", "0"}},
        BreakCase{"after_a_part_was_taken",
                  {FakeFault{.method = "POST", .nth = 2, .dropAfterBodyBytes = 1048583}},
                  {"0", "1048583"}},
        BreakCase{"twice_further_on",
                  {FakeFault{.method = "POST", .nth = 2, .dropAfterBodyBytes = 1000},
                   FakeFault{.method = "POST", .nth = 4, .dropAfterBodyBytes = 2000000}},
                  {"0", "1000", "2001000"}},
        BreakCase{"three_times_each_further_on",
                  {FakeFault{.method = "POST", .nth = 2, .dropAfterBodyBytes = 1000},
                   FakeFault{.method = "POST", .nth = 4, .dropAfterBodyBytes = 1000},
                   FakeFault{.method = "POST", .nth = 6, .dropAfterBodyBytes = 1000}},
                  {"0", "1000", "2000", "3000"}},
        // Never three in a row without progress.
        BreakCase{"without_progress_between_breaks_with",
                  {FakeFault{.method = "POST", .nth = 2, .drop = true},
                   FakeFault{.method = "POST", .nth = 4, .dropAfterBodyBytes = 1000},
                   FakeFault{.method = "POST", .nth = 6, .drop = true},
                   FakeFault{.method = "POST", .nth = 8, .dropAfterBodyBytes = 1000},
                   FakeFault{.method = "POST", .nth = 10, .drop = true}},
                  {"0", "0", "1000", "1000", "2000", "2000"}},
        BreakCase{"after_the_whole_file_arrived",
                  {FakeFault{.method = "POST", .nth = 2, .dropAfterBodyBytes = breakFileSize}},
                  {"0"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The answer to the request that sends the rest of the file is lost; the
// query after it tells whether the store made the object, which counts only
// when it holds the whole file.
struct LostAnswerCase {
    const char *name;
    FakeFault lost;                     // on the first upload request
    bool queriesAnswerOk = false;       // a finished upload's query answers "OK"
    uint64_t keptShortBy = 0;           // the store loses the end of the file
    std::vector<std::string> exchanges; // after the start: upload commands, "metadata" for a read of it
    const char *failure = nullptr;      // in the failure's text; null: the upload succeeds
};

void PrintTo(const LostAnswerCase &c, std::ostream *out)
{
    *out << c.name;
}

class UploadAnswerLost : public StorageTableTest<LostAnswerCase> {};

// Loses the answer to the first upload and checks what the client does with the query that
// follows: it takes the object, resumes, or fails. It reports full progress only when the store
// ends with the whole file.
TEST_P(UploadAnswerLost, TakesTheObjectOnlyWhenTheStoreHoldsTheWholeFile)
{
    const LostAnswerCase &c = GetParam();
    const QByteArray content = randomBytes(qsizetype(breakFileSize));
    const QString local = tempPath(QStringLiteral("cut answer.bin"));
    writeFile(local, content);
    // The lost answer is on POST 2, the first upload after the start.
    server.addFault(c.lost);
    // With this set, a query for a finished upload answers "OK" without the object, so the client
    // must read the object's metadata to learn its size.
    server.setFinishedQueriesAnswerOk(c.queriesAnswerOk);
    // The store keeps the object shorter than what was sent by this many bytes, so the size check
    // can be made to fail.
    server.setUploadsKeptShortBy(c.keptShortBy);
    std::vector<std::pair<qint64, qint64>> progress;
    auto record = [&](qint64 done, qint64 total) { progress.emplace_back(done, total); };
    const QString path = QStringLiteral("42/A/cut answer.bin");

    // exceptionOf keeps the failure as an exception_ptr that is null on success, so success and
    // failure cases share one test body.
    const std::exception_ptr failure = exceptionOf(
        client->uploadFile(path, local, QStringLiteral("application/x-test"), StorageCustomMetadata(), record));

    std::vector<std::string> exchanges;
    // Every request except the start is listed, upload commands by their header and any GET as
    // "metadata", to give the order of the exchange.
    for (const RecordedRequest &request : server.requests()) {
        const std::string command = request.header("X-Goog-Upload-Command");
        if (command != "start")
            exchanges.push_back(request.method == "GET" ? "metadata" : command);
    }
    EXPECT_EQ(exchanges, c.exchanges);
    const std::pair<qint64, qint64> whole{content.size(), content.size()};
    // On failure the message must name the cause, and progress must never have claimed the whole
    // file.
    if (c.failure) {
        const AppException *refused = errorAs<AppException>(failure);
        ASSERT_TRUE(refused) << failureText(failure).toStdString();
        EXPECT_TRUE(refused->message().contains(QString::fromUtf8(c.failure))) << refused->message().toStdString();
        EXPECT_TRUE(std::find(progress.begin(), progress.end(), whole) == progress.end());
        return;
    }
    ASSERT_FALSE(failure) << failureText(failure).toStdString();
    const auto object = server.object(path.toStdString());
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->bytes == content.toStdString());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), whole);
}

// When the answer is lost after all 3146728 bytes, a query that returns the object ends the
// upload. A query that answers OK leads to a metadata read, and the size from that read decides.
// If the store kept 1000 bytes fewer, 3145728 against 3146728, the upload fails. When the cut
// comes after 1048583 bytes, the query reports an active upload, and a second upload sends the
// rest.
INSTANTIATE_TEST_SUITE_P(
    Storage, UploadAnswerLost,
    ::testing::Values(
        LostAnswerCase{"final_with_the_object",
                       FakeFault{.method = "POST", .nth = 2, .dropAfterBodyBytes = breakFileSize},
                       false,
                       0,
                       {"upload, finalize", "query"}},
        LostAnswerCase{"final_with_OK_and_the_size_received",
                       FakeFault{.method = "POST", .nth = 2, .dropAfterBodyBytes = breakFileSize},
                       true,
                       0,
                       {"upload, finalize", "query", "metadata"}},
        LostAnswerCase{"final_with_OK_and_a_shorter_object",
                       FakeFault{.method = "POST", .nth = 2, .dropAfterBodyBytes = breakFileSize},
                       true,
                       1000,
                       {"upload, finalize", "query", "metadata"},
                       "the cloud store kept 3145728 bytes, but the file has 3146728 bytes"},
        LostAnswerCase{"active_at_a_partial_offset",
                       FakeFault{.method = "POST", .nth = 2, .dropAfterBodyBytes = 1048583},
                       true,
                       0,
                       {"upload, finalize", "query", "upload, finalize"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A file sent in one request is checked as a resumable upload is: the
// object the store made holds every byte sent.
TEST_F(StorageTest, UploadBytesFailsWhenTheStoreKeepsAnotherSize)
{
    // With one byte kept short, the 8-byte body "a,b\n1,2\n" is stored as 7 bytes, and uploadBytes
    // must fail with both counts in its message.
    server.setUploadsKeptShortBy(1);

    const AppException failure = awaitFailure<AppException>(
        client->uploadBytes(QStringLiteral("42/A/data.csv"), "a,b\n1,2\n", QString(), StorageCustomMetadata()));

    EXPECT_TRUE(failure.message().contains(QStringLiteral("the cloud store kept 7 bytes, but the file has 8 bytes")))
        << failure.message().toStdString();
}

// Three drops in a row with nothing taken between them end the upload with the drop's error after
// 7 POSTs: the start, three uploads and three queries.
TEST_F(StorageTest, UploadFileFailsAfterThreeBreaksInARowWithNothingMoreTaken)
{
    const QString local = tempPath(QStringLiteral("f.bin"));
    writeFile(local, randomBytes(600 * 1024));
    // POST 1 is the start; then each upload (2, 4, 6) breaks before
    // anything arrives and is followed by a query (3, 5, 7).
    for (const int nth : {2, 4, 6})
        server.addFault(FakeFault{.method = "POST", .nth = nth, .drop = true});

    const HttpError failure = awaitFailure<HttpError>(
        client->uploadFile(QStringLiteral("42/A/f.bin"), local, QString(), StorageCustomMetadata()));

    EXPECT_EQ(failure.status(), 0);
    EXPECT_FALSE(server.contains("42/A/f.bin"));
    EXPECT_EQ(requestsOf("POST").size(), 7u);
}

// When the query after a break answers 503, the upload fails with the break's own error, status 0,
// and not the query's 503, after only three POSTs.
TEST_F(StorageTest, UploadFileFailsWithTheBreakWhenTheStoreCannotSayWhatItTook)
{
    const QString local = tempPath(QStringLiteral("f.bin"));
    writeFile(local, randomBytes(600 * 1024));
    server.addFault(FakeFault{.method = "POST", .nth = 2, .drop = true});
    server.addFault(FakeFault{.method = "POST", .nth = 3, .status = 503, .body = "{}"});

    const HttpError failure = awaitFailure<HttpError>(
        client->uploadFile(QStringLiteral("42/A/f.bin"), local, QString(), StorageCustomMetadata()));

    EXPECT_EQ(failure.status(), 0);
    EXPECT_FALSE(server.contains("42/A/f.bin"));
    EXPECT_EQ(requestsOf("POST").size(), 3u);
}

// An empty file still needs the start and one "upload, finalize" POST, and the store ends with a
// 0-byte object.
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

// A 503 on the upload itself is an answer, not a break, so the upload fails at once with that
// status: no query follows and only two POSTs are made.
TEST_F(StorageTest, UploadFileFailsWhenTheUploadIsRefused)
{
    const QString local = tempPath(QStringLiteral("f.bin"));
    writeFile(local, randomBytes(600 * 1024));
    server.addFault(FakeFault{.method = "POST", .nth = 2, .status = 503,
                              .body = R"({"error":{"code":503,"message":"Service Unavailable"}})"});

    const HttpError failure = awaitFailure<HttpError>(
        client->uploadFile(QStringLiteral("42/A/f.bin"), local, QString(), StorageCustomMetadata()));

    EXPECT_EQ(failure.status(), 503);
    EXPECT_FALSE(server.contains("42/A/f.bin"));
    EXPECT_EQ(requestsOf("POST").size(), 2u);
}

// The file is cut from 600 KiB to 1000 bytes while the start is held, so the client meets a
// shorter file than it announced and fails without making an object.
TEST_F(StorageTest, UploadFileFailsWhenTheFileShrinksMeanwhile)
{
    const QString local = tempPath(QStringLiteral("f.bin"));
    writeFile(local, randomBytes(600 * 1024));
    // The start waits until the file has shrunk, after its size was taken.
    server.addFault(FakeFault{.method = "POST", .nth = 1, .hold = true});
    QCoro::Task<StorageObjectMetadata> upload =
        client->uploadFile(QStringLiteral("42/A/f.bin"), local, QString(), StorageCustomMetadata());
    // qWaitFor processes events until the start is actually held on the server, and only then is
    // the file resized.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }));
    ASSERT_TRUE(QFile::resize(local, 1000));
    server.releaseHeld();

    const AppException failure = awaitFailure<AppException>(std::move(upload));

    EXPECT_NE(failure.message().indexOf(QLatin1String("shorter than expected")), -1);
    EXPECT_FALSE(server.contains("42/A/f.bin"));
}

// A missing local file fails before any request reaches the store.
TEST_F(StorageTest, UploadFileOfAMissingFileSendsNothing)
{
    const AppException failure = awaitFailure<AppException>(client->uploadFile(
        QStringLiteral("42/A/x"), tempPath(QStringLiteral("missing")), QString(), StorageCustomMetadata()));
    EXPECT_NE(failure.message().indexOf(QLatin1String("Cannot read")), -1);
    EXPECT_EQ(server.requestCount(), 0u);
}

// A store whose answers to a resumable upload the test writes: the start
// hands out `uploadUrl` (by default one of its own), the upload and the
// query answer as `answerUpload` and `answerQuery` say. Set before start().
class ScriptedUploadStore : public FakeHttpServer {
public:
    using Answer = std::function<void(httplib::Response &)>;

    // Registers one streaming POST handler on the upload route. It drains the body first, then
    // answers according to X-Goog-Upload-Command.
    ScriptedUploadStore()
    {
        routeStreaming("POST", "/v0/b/bucket/o",
                       [this](const httplib::Request &request, httplib::Response &response,
                              const httplib::ContentReader &reader) {
                           // Reads and discards every chunk of the body, so the client finishes
                           // sending before the answer goes out.
                           reader([](const char *, size_t) { return true; });
                           const std::string command = request.get_header_value("X-Goog-Upload-Command");
                           if (command == "start") {
                               response.status = 200;
                               response.set_header("X-Goog-Upload-Status", "active");
                               // An empty uploadUrl means this server's own origin plus
                               // uploadTarget, so the client's next upload comes back here.
                               response.set_header("X-Goog-Upload-URL",
                                                   uploadUrl.empty() ? origin().toStdString() + uploadTarget
                                                                     : uploadUrl);
                           } else if (command == "query" && answerQuery) {
                               answerQuery(response);
                           } else if (command == "upload, finalize" && answerUpload) {
                               answerUpload(response);
                           } else {
                               // Any command without a scripted answer gets a 400.
                               setJson(response, R"({"error":{"code":400,"message":"Bad Request"}})", 400);
                           }
                       });
    }
    // The handler reads this object's members: stop it before they go.
    ~ScriptedUploadStore() override { stop(); }

    // The object name 42/f is percent-encoded as one query value.
    static constexpr const char *uploadTarget = "/v0/b/bucket/o?name=42%2Ff&upload_id=1";

    std::string uploadUrl;
    Answer answerUpload;
    Answer answerQuery;
};

// The object is made, of `size` bytes.
ScriptedUploadStore::Answer finalObject(uint64_t size)
{
    // The object's size is written into the JSON as a string field.
    return [size](httplib::Response &response) {
        response.set_header("X-Goog-Upload-Status", "final");
        const std::string object = R"({"name":"42/f","bucket":"bucket","size":")" + std::to_string(size) + "\"}";
        FakeHttpServer::setJson(response, object);
    };
}

// The upload goes on; the store has `received` bytes.
ScriptedUploadStore::Answer stillActive(uint64_t received)
{
    // Reports an upload that is still open, with the count of bytes received, which the client
    // uses as its resume offset.
    return [received](httplib::Response &response) {
        response.status = 200;
        response.set_header("X-Goog-Upload-Status", "active");
        response.set_header("X-Goog-Upload-Size-Received", std::to_string(received));
    };
}

// Picks out the requests that carry the upload command, skipping the start and any queries.
std::vector<RecordedRequest> uploadsTo(const FakeHttpServer &server)
{
    std::vector<RecordedRequest> uploads;
    for (const RecordedRequest &request : server.requests()) {
        if (request.header("X-Goog-Upload-Command") == "upload, finalize")
            uploads.push_back(request);
    }
    return uploads;
}

// What the store says it holds of the file is what the file has, or the
// upload fails and says so.
TEST(StorageUploadSize, AnObjectOfAnotherSizeThanTheFileFailsTheUpload)
{
    // 300 KiB, that is 307200 bytes.
    constexpr uint64_t fileSize = 300 * 1024;
    // Dropping POST 2, the first upload, forces a query, and the scripted query answer then
    // decides the outcome.
    const FakeFault breaks{.method = "POST", .nth = 2, .drop = true};
    // In the first three cases the upload answers at once with an object of the wrong size. In the
    // last two the upload breaks, and the query reports either a final object of the wrong size or
    // more bytes received than the file has.
    const struct {
        const char *name;
        std::vector<FakeFault> faults;
        ScriptedUploadStore::Answer upload;
        ScriptedUploadStore::Answer query;
        uint64_t stored;
    } cases[] = {
        {"a shorter object in the upload's answer", {}, finalObject(fileSize - 1), nullptr, fileSize - 1},
        {"an empty object in the upload's answer", {}, finalObject(0), nullptr, 0},
        {"a longer object in the upload's answer", {}, finalObject(fileSize + 1), nullptr, fileSize + 1},
        {"a shorter object in the query after a break", {breaks}, finalObject(fileSize), finalObject(fileSize - 1),
         fileSize - 1},
        {"more received than the file has, in the query after a break", {breaks}, finalObject(fileSize),
         stillActive(fileSize + 1), fileSize + 1},
    };
    // Each case gets a fresh store, file, credentials and client, so faults and recorded requests
    // do not carry over.
    for (const auto &c : cases) {
        ScriptedUploadStore store;
        store.answerUpload = c.upload;
        store.answerQuery = c.query;
        for (const FakeFault &fault : c.faults)
            store.addFault(fault);
        store.start();
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("f"));
        writeFile(local, QByteArray(qsizetype(fileSize), 'f'));
        StaticCredentials credentials(QStringLiteral("tok"));
        FirebaseStorageClient client(QUrl(store.origin()), QStringLiteral("bucket"), &credentials);
        std::vector<qint64> progress;
        auto record = [&](qint64 done, qint64) { progress.push_back(done); };

        const std::exception_ptr failure
            = exceptionOf(client.uploadFile(QStringLiteral("42/f"), local, QString(), StorageCustomMetadata(), record));

        const AppException *refused = errorAs<AppException>(failure);
        EXPECT_TRUE(refused) << c.name;
        const QString message = refused ? refused->message() : QString();
        const std::string shown = std::string(c.name) + ": " + message.toStdString();
        // The message must give both sizes, for example 307199 against 307200.
        EXPECT_TRUE(message.contains(QStringLiteral("cloud store kept %1 bytes").arg(c.stored))) << shown;
        EXPECT_TRUE(message.contains(QStringLiteral("the file has %1 bytes").arg(fileSize))) << shown;
        // The message must leak neither the store's address nor the token.
        EXPECT_FALSE(message.contains(QLatin1String("127.0.0.1"))) << shown;
        EXPECT_FALSE(message.contains(QLatin1String("tok"))) << shown;
        // A failed size check must report no progress at all.
        EXPECT_TRUE(progress.empty()) << c.name;
        // Exactly one upload request is made: nothing is resent after a wrong size is seen.
        EXPECT_EQ(uploadsTo(store).size(), 1u) << c.name;
    }
}

// A start answer that hands out an upload address off the store's origin:
// the credential and the file must not follow it.
TEST(StorageUploadAddress, ForeignUploadAddressIsRefused)
{
    // A second store that would accept the upload; the client must never contact it.
    ScriptedUploadStore elsewhere;
    elsewhere.answerUpload = finalObject(3);
    elsewhere.start();
    // Same loopback host as the store under test but this other store's port, so only the port
    // differs.
    const std::string otherPort = "http://127.0.0.1:" + std::to_string(elsewhere.port());
    const struct {
        const char *name;
        std::string host; // scheme, host and port
    } cases[] = {
        {"another host", "http://127.0.0.2:9"},
        {"another port of the host", otherPort},
    };
    for (const auto &c : cases) {
        ScriptedUploadStore store;
        // The start hands out the usual upload path, but under another host or port.
        store.uploadUrl = c.host + ScriptedUploadStore::uploadTarget;
        store.answerUpload = finalObject(3);
        store.start();
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("f"));
        writeFile(local, "abc");
        StaticCredentials credentials(QStringLiteral("tok"));
        FirebaseStorageClient client(QUrl(store.origin()), QStringLiteral("bucket"), &credentials);

        const std::exception_ptr failure
            = exceptionOf(client.uploadFile(QStringLiteral("42/f"), local, QString(), StorageCustomMetadata()));

        const AppException *refused = errorAs<AppException>(failure);
        EXPECT_TRUE(refused && refused->message().contains(QLatin1String("unexpected upload address"))) << c.name;
        // Only the start reached the store, and nothing reached the foreign address.
        EXPECT_EQ(store.requestCount(), 1u) << c.name;
        EXPECT_EQ(elsewhere.requestCount(), 0u) << c.name;
    }
}

} // namespace
