/*
 * Tests reading objects from the fake store, either into a file or into memory under a size cap. A
 * file download must write the whole object and replace an existing file. It must leave no partial
 * file and keep the old file intact when the body is cut, the object is missing or a
 * TransferCancelToken fires before or during the transfer. Capped reads are tried on both sides of
 * the cap. Further tests cover deletion, the 404 error body each operation reports for a missing
 * object, and a download URL that works without credentials.
 */
#include "support/run_task.h"
#include "firebase/storage_fixture.h"
#include "platform/firebase/transfer_cancel_token.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// The same deterministic bytes that addSyntheticObject serves from offset zero, so a download can
// be compared with what the server holds.
QByteArray synthetic(qint64 size)
{
    return QByteArray::fromStdString(FakeStorageServer::syntheticBytes(0, size_t(size)));
}

TEST_F(StorageTest, DownloadToFileWritesTheWholeObject)
{
    // An 8 MiB object, so progress is reported along the way and lastDone must end at the full
    // size.
    server.addSyntheticObject("42/A/big.bin", 8 * MiB);
    const QString destination = tempPath(QStringLiteral("big.bin"));
    qint64 lastDone = 0;
    // Only the last reported count is kept; it must equal the full size once the task ends.
    auto progress = [&](qint64 done, qint64) { lastDone = done; };

    const qint64 written = runTask(client->downloadToFile(QStringLiteral("42/A/big.bin"), destination, progress));

    EXPECT_EQ(written, 8 * MiB);
    EXPECT_EQ(lastDone, 8 * MiB);
    EXPECT_TRUE(readFile(destination) == synthetic(8 * MiB));
    // Only the final file remains, so no temporary or partial file is left beside it.
    EXPECT_EQ(tempEntries(), QStringList({"big.bin"}));
    // The content request carries alt=media.
    EXPECT_EQ(requestsOf("GET")[0].params.find("alt")->second, "media");
}

TEST_F(StorageTest, DownloadToFileReplacesAnExistingFile)
{
    server.putObject("42/A/a.txt", "new content");
    const QString destination = tempPath(QStringLiteral("a.txt"));
    // The existing file must be replaced by the new content, with no extra entry left in the
    // directory.
    writeFile(destination, "old");

    runTask(client->downloadToFile(QStringLiteral("42/A/a.txt"), destination));

    EXPECT_EQ(readFile(destination), "new content");
    EXPECT_EQ(tempEntries(), QStringList({"a.txt"}));
}

struct BrokenDownloadCase {
    const char *name;
    bool existingDestination;
    std::optional<size_t> cutAfter; // none: the object is missing
};

void PrintTo(const BrokenDownloadCase &c, std::ostream *out)
{
    *out << c.name;
}

class BrokenDownload : public StorageTableTest<BrokenDownloadCase> {};

TEST_P(BrokenDownload, LeavesNoPartialFileAndKeepsTheOldOne)
{
    const BrokenDownloadCase &c = GetParam();
    // With a cut length, the object exists and its body breaks after that many bytes. With none,
    // nothing is stored and the server answers 404.
    if (c.cutAfter) {
        server.putObject("42/A/doc.pdf", synthetic(3 * MiB).toStdString());
        server.addFault(FakeFault{.method = "GET", .cutAfterBytes = c.cutAfter});
    }
    const QString destination = tempPath(QStringLiteral("doc.pdf"));
    if (c.existingDestination)
        writeFile(destination, "the good old copy");

    auto task = client->downloadToFile(QStringLiteral("42/A/doc.pdf"), destination);
    if (c.cutAfter) {
        // A cut body may surface as any exception type, so only std::exception is required.
        awaitFailure<std::exception>(std::move(task));
    } else {
        const HttpError failure = awaitFailure<HttpError>(std::move(task));
        EXPECT_EQ(failure.status(), 404);
    }

    // An old file must survive byte for byte with nothing beside it. Without one, the directory
    // must stay empty.
    if (c.existingDestination) {
        EXPECT_EQ(readFile(destination), "the good old copy");
        EXPECT_EQ(tempEntries(), QStringList({"doc.pdf"}));
    } else {
        EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(' ').toStdString();
    }
}

// CutBeforeTheBody cuts after 0 bytes, so not one byte of content arrives.
INSTANTIATE_TEST_SUITE_P(Storage, BrokenDownload,
                         ::testing::Values(BrokenDownloadCase{"CutBody", false, 1 * MiB},
                                           BrokenDownloadCase{"CutBodyOverExistingFile", true, 1 * MiB},
                                           BrokenDownloadCase{"CutBeforeTheBody", true, 0},
                                           BrokenDownloadCase{"Missing", false, std::nullopt},
                                           BrokenDownloadCase{"MissingOverExistingFile", true, std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StorageTest, DownloadCancelledBeforeTheAnswerLeavesNothing)
{
    server.putObject("42/A/a.bin", "abc");
    // The held GET gets no answer, so the cancel below lands while the request is in flight.
    server.addFault(FakeFault{.method = "GET", .hold = true});
    TransferCancelToken cancel;

    auto task = client->downloadToFile(QStringLiteral("42/A/a.bin"), tempPath(QStringLiteral("a.bin")), {}, &cancel);
    // Waits up to ten seconds for the request to be held on the server before cancelling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 10000));
    cancel.cancel();
    // Cancellation is reported as an HttpError carrying Qt's OperationCanceledError.
    const HttpError failure = awaitFailure<HttpError>(std::move(task));
    // Released only after the task has failed, so the server's answer cannot reach the client
    // first.
    server.releaseHeld();

    EXPECT_EQ(failure.transportError(), QNetworkReply::OperationCanceledError);
    EXPECT_TRUE(tempEntries().isEmpty());
}

TEST_F(StorageTest, DownloadCancelledMidBodyLeavesNothing)
{
    // 256 MiB is far more than arrives before the cancel at 1 MiB, so the cancel lands mid-body.
    server.addSyntheticObject("42/A/huge.bin", 256 * MiB);
    TransferCancelToken cancel;
    // Cancels from inside the progress callback once at least 1 MiB has arrived.
    auto progress = [&](qint64 done, qint64) {
        if (done >= MiB)
            cancel.cancel();
    };
    const QString destination = tempPath(QStringLiteral("huge.bin"));
    writeFile(destination, "keep me");

    const HttpError failure = awaitFailure<HttpError>(
        client->downloadToFile(QStringLiteral("42/A/huge.bin"), destination, progress, &cancel));

    EXPECT_EQ(failure.transportError(), QNetworkReply::OperationCanceledError);
    // The existing destination keeps its old content, and nothing else is left in the directory.
    EXPECT_EQ(readFile(destination), "keep me");
    EXPECT_EQ(tempEntries(), QStringList({"huge.bin"}));
}

TEST_F(StorageTest, DownloadWithAnAlreadyCancelledTokenSendsNothing)
{
    server.putObject("42/A/a.bin", "abc");
    TransferCancelToken cancel;
    // Cancelled before the call: the client must fail without sending a request or creating a
    // file.
    cancel.cancel();

    awaitFailure<HttpError>(client->downloadToFile(QStringLiteral("42/A/a.bin"), tempPath(QStringLiteral("a.bin")), {}, &cancel));

    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(tempEntries().isEmpty());
}

// synthetic chooses addSyntheticObject over putObject for the stored object; fits says whether the
// read must succeed.
struct CappedCase {
    const char *name;
    qint64 size;
    qint64 cap;
    bool synthetic;
    bool fits;
};

void PrintTo(const CappedCase &c, std::ostream *out)
{
    *out << c.name;
}

class CappedDownload : public StorageTableTest<CappedCase> {};

TEST_P(CappedDownload, ReadsIntoMemoryUnderTheCap)
{
    const CappedCase &c = GetParam();
    if (c.synthetic)
        server.addSyntheticObject("42/A/o", uint64_t(c.size));
    else
        server.putObject("42/A/o", synthetic(c.size).toStdString());

    auto task = client->downloadBytes(QStringLiteral("42/A/o"), c.cap);
    if (!c.fits) {
        const AppException failure = awaitFailure<AppException>(std::move(task));
        // The error names the object path and the cap; e.g. for OneByteOver the cap shown is
        // 10485760.
        EXPECT_EQ(failure.message(), QStringLiteral("42/A/o is larger than the read limit of %1 bytes").arg(c.cap));
        return;
    }
    const QByteArray bytes = runTask(std::move(task));
    EXPECT_TRUE(bytes == synthetic(c.size));
    EXPECT_FALSE(bytes.isNull()); // an empty object is empty, not absent
}

// ExactlyTheCap shows the cap is inclusive: 10 MiB of content with a 10 MiB cap succeeds, while
// OneByteOver fails.
INSTANTIATE_TEST_SUITE_P(Storage, CappedDownload,
                         ::testing::Values(CappedCase{"UnderTheCap", 1000, 10 * MiB, false, true},
                                           CappedCase{"ExactlyTheCap", 10 * MiB, 10 * MiB, false, true},
                                           CappedCase{"OneByteOver", 10 * MiB + 1, 10 * MiB, false, false},
                                           CappedCase{"Empty", 0, 10 * MiB, false, true},
                                           CappedCase{"HugeObject", 4096 * MiB, 10 * MiB, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StorageTest, CappedDownloadRefusesABodyCutShort)
{
    server.putObject("42/A/o", synthetic(2 * MiB).toStdString());
    // The 2 MiB object breaks after 1 MiB, well under the 10 MiB cap, so the read must fail rather
    // than return the partial bytes.
    server.addFault(FakeFault{.method = "GET", .cutAfterBytes = MiB});

    awaitFailure<std::exception>(client->downloadBytes(QStringLiteral("42/A/o"), 10 * MiB));
}

TEST_F(StorageTest, DeleteRemovesTheObjectAndASecondDeleteIsNotFound)
{
    server.putObject("42/A/a.pdf", "a");
    server.putObject("42/A/b.pdf", "b");

    runTask(client->deleteObject(QStringLiteral("42/A/a.pdf")));
    // A second delete is not treated as success; it reports the 404.
    const HttpError again = awaitFailure<HttpError>(client->deleteObject(QStringLiteral("42/A/a.pdf")));

    EXPECT_EQ(again.status(), 404);
    const auto tree = server.tree();
    // The sibling object is untouched by either delete.
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree.begin()->first, "42/A/b.pdf");
}

using Operation = std::function<QCoro::Task<void>(FirebaseStorageClient &, const QString &directory)>;

struct MissingCase {
    const char *name;
    Operation operation;
};

void PrintTo(const MissingCase &c, std::ostream *out)
{
    *out << c.name;
}

class MissingObject : public StorageTableTest<MissingCase> {};

TEST_P(MissingObject, IsAnHttpErrorWithStatus404)
{
    const HttpError failure = awaitFailure<HttpError>(GetParam().operation(*client, dir.path()));
    EXPECT_EQ(failure.status(), 404);
    // Besides the status, the error keeps the server's JSON body: an error object with code 404
    // and message Not Found.
    const nlohmann::ordered_json &body = failure.body();
    ASSERT_TRUE(body.is_object() && body.contains("error") && body.at("error").is_object());
    EXPECT_EQ(body.at("error").value("code", 0), 404);
    EXPECT_EQ(body.at("error").value("message", ""), "Not Found.");
}

// Never stored, so every operation in the table meets the missing-object path.
const QString missing = QStringLiteral("42/A/missing.pdf");

INSTANTIATE_TEST_SUITE_P(
    Storage, MissingObject,
    ::testing::Values(
        MissingCase{"GetMetadata", [](auto &c, auto) { return discardResult(c.getMetadata(missing)); }},
        MissingCase{"UpdateMetadata",
                    [](auto &c, auto) { return discardResult(c.updateMetadata(missing, StorageCustomMetadata{{"a", "b"}})); }},
        MissingCase{"Delete", [](auto &c, auto) { return c.deleteObject(missing); }},
        MissingCase{"DownloadBytes", [](auto &c, auto) { return discardResult(c.downloadBytes(missing, 100)); }},
        MissingCase{"DownloadToFile",
                    [](auto &c, const QString &d) { return discardResult(c.downloadToFile(missing, d + "/x")); }},
        MissingCase{"DownloadUrl", [](auto &c, auto) { return discardResult(c.downloadUrl(missing)); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StorageTest, DownloadUrlReadsTheObjectWithItsToken)
{
    const std::string path = "42/Anna/scan one.pdf";
    server.putObject(path, "pdf bytes", "application/pdf");
    // The store checks credentials, yet the URL must work without them, relying on the token in
    // its query.
    server.setTokenValidator([](const std::string &token) { return token == "tok"; });
    // The token the server assigned when storing the object; the URL must end with it.
    const std::string token = server.object(path)->downloadTokens;

    const QString url = runTask(client->downloadUrl(QString::fromStdString(path)));

    // The path is encoded as one segment, followed by alt=media and the object's download token.
    EXPECT_EQ(url.toStdString(),
              server.origin().toStdString() + "/v0/b/test-bucket/o/42%2FAnna%2Fscan%20one.pdf?alt=media&token=" + token);
    // The address works without any credential.
    QNetworkAccessManager network;
    // A separate network manager with no credentials, unrelated to the client.
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(url))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(reply->readAll(), "pdf bytes");
    // The last request, the one made by this manager, carried no Authorization header.
    EXPECT_FALSE(server.requests().back().hasHeader("Authorization"));
}

} // namespace
