/*
 * Exercises CurlTransfer against a FakeTransferServer on loopback: each test scripts the server's
 * answer, fills in a CurlTransfer::Request and waits on the QFuture in the Running that start
 * returns. The cases cover which headers go out, proxy and redirect handling, refusal of schemes
 * other than http and https, how framing decides whether a body came whole, the begin and write
 * callbacks, the keep limit, deadlines and silences, cancellation, chains linked by `after`, a
 * body shorter than it claims, and resending over a dropped kept connection.
 */
#include "platform/http/curl_transfer.h"
#include "support/fake_transfer_server.h"
#include "support/scoped_environment.h"
#include "support/wait_bounds.h"

#include <QBuffer>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Framing = TransferAnswer::Framing;

// Builds an absolute URL on the server's own host and port; path may carry a query, as in
// "/api/download?path=a".
QUrl urlOf(const FakeTransferServer &server, const char *path)
{
    return QUrl(QStringLiteral("http://%1:%2%3").arg(server.hostText()).arg(server.port()).arg(QLatin1String(path)));
}

// The answer, or a failure of the test once the work is overdue.
CurlTransfer::Answer exchange(CurlTransfer &transfer, CurlTransfer::Request request)
{
    // qWaitFor runs the event loop while polling, so a hung exchange costs at most workTimeoutMs;
    // cancelling it on overrun finishes the future, so result() below returns instead of blocking.
    const CurlTransfer::Running running = transfer.start(std::move(request));
    if (!QTest::qWaitFor([&] { return running.answer.isFinished(); }, workTimeoutMs)) {
        ADD_FAILURE() << "the exchange never ended";
        transfer.cancel(running.ticket);
    }
    return running.answer.result();
}

// Each test gets a freshly started server and a new CurlTransfer; members are destroyed in reverse
// order, so the transfer goes before the server it talks to.
class CurlTransferTest : public ::testing::Test {
protected:
    CurlTransferTest() { server.start(); }

    FakeTransferServer server;
    CurlTransfer transfer;
};

TEST_F(CurlTransferTest, SendsTheCallersHeadersAndNoneOfItsOwn)
{
    // Above the size for which libcurl would wait for a "100 Continue".
    const QByteArray large(2 * 1024 * 1024, 'b');
    // `sent` is the exact list of header names the server must see, so any header the transfer
    // added itself, such as Accept, Expect or User-Agent, would fail the case.
    const struct {
        const char *name;
        QByteArray method;
        QList<QNetworkReply::RawHeaderPair> headers;
        QByteArray body; // none for a GET
        std::vector<std::string> sent;
    } cases[] = {
        {"a bare GET", "GET", {}, QByteArray(), {"host"}},
        {"a POST", "POST", {{"Content-Type", "application/json; charset=utf-8"}}, "{}", {"content-length", "content-type", "host"}},
        {"a large POST", "POST", {{"Content-Type", "application/octet-stream"}}, large, {"content-length", "content-type", "host"}},
        {"a PUT", "PUT", {}, "x", {"content-length", "host"}},
        {"the caller's own Accept", "GET", {{"Accept", "text/plain"}}, QByteArray(), {"accept", "host"}},
    };
    for (const auto &c : cases) {
        // The buffer lives on the stack until exchange returns, because the request stores only a
        // pointer to it.
        QBuffer body;
        body.setData(c.body);
        body.open(QIODevice::ReadOnly);
        CurlTransfer::Request request;
        request.method = c.method;
        request.url = urlOf(server, "/api/echo");
        request.headers = c.headers;
        // A GET goes out with no body device at all rather than an empty one.
        if (c.method != "GET")
            request.body = &body;
        const CurlTransfer::Answer answer = exchange(transfer, request);
        EXPECT_EQ(answer.transportError, QNetworkReply::NoError) << c.name;
        const TransferRequest received = server.requests().back();
        EXPECT_EQ(received.method, c.method.toStdString()) << c.name;
        // On a mismatch the message shows the received request head, cut at the blank line that
        // ends it.
        EXPECT_EQ(received.headerNames(), c.sent) << c.name << ": " << received.raw.substr(0, received.raw.find("\r\n\r\n"));
        EXPECT_EQ(received.body, c.body.toStdString()) << c.name;
        // Each header the caller set must also arrive with its value unchanged, the charset of the
        // JSON content type included.
        for (const auto &[name, value] : c.headers)
            EXPECT_EQ(received.header(name.toStdString()), value.toStdString()) << c.name;
    }
}

TEST_F(CurlTransferTest, KeepsClearOfTheEnvironmentsProxyWhenAsked)
{
    FakeTransferServer proxy("127.0.0.3", server.port());
    TransferAnswer proxied;
    proxied.status = 203;
    proxy.script("GET", urlOf(server, "/api/handshake").toString().toStdString(), proxied);
    proxy.start();
    const QByteArray proxyUrl = QByteArray("http://127.0.0.3:") + QByteArray::number(server.port());
    // Both proxy variables point at it and both spellings of no_proxy are set empty, so only the
    // request's noProxy flag can keep loopback traffic off the proxy.
    const ScopedEnvironment http("http_proxy", proxyUrl);
    const ScopedEnvironment all("ALL_PROXY", proxyUrl);
    const ScopedEnvironment noProxy("no_proxy", QByteArray());
    const ScopedEnvironment noProxyUpper("NO_PROXY", QByteArray());
    for (const bool clear : {true, false}) {
        CurlTransfer::Request request;
        request.url = urlOf(server, "/api/handshake");
        request.noProxy = clear;
        // noProxy true must reach the server itself and get 200; false must go through the proxy
        // and get 203.
        EXPECT_EQ(exchange(transfer, request).status, clear ? 200 : 203) << clear;
    }
    // The first went straight to the server, the second through the proxy.
    EXPECT_EQ(server.requestsTo("GET", "/api/handshake").size(), 1u);
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].target, urlOf(server, "/api/handshake").toString().toStdString());
}

TEST_F(CurlTransferTest, NeverFollowsARedirect)
{
    FakeTransferServer elsewhere("127.0.0.2", server.port());
    elsewhere.start();
    TransferAnswer moved;
    moved.status = 302;
    moved.headers = {{"Location", urlOf(elsewhere, "/api/handshake").toString().toStdString()}};
    server.script("GET", "/api/handshake", moved);
    CurlTransfer::Request request;
    request.url = urlOf(server, "/api/handshake");

    const CurlTransfer::Answer answer = exchange(transfer, request);

    // The 302 and its Location header come back to the caller as the final answer.
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.header("location"), urlOf(elsewhere, "/api/handshake").toEncoded());
    EXPECT_EQ(elsewhere.requestCount(), 0u);
}

TEST_F(CurlTransferTest, SpeaksOnlyHttpAndHttps)
{
    // file, ftp and gopher must each fail with ProtocolUnknownError and produce no body.
    for (const char *url : {"file:///etc/hostname", "ftp://127.0.0.1:9/x", "gopher://127.0.0.1:9/x"}) {
        CurlTransfer::Request request;
        request.url = QUrl(QString::fromLatin1(url));
        const CurlTransfer::Answer answer = exchange(transfer, request);
        EXPECT_EQ(answer.transportError, QNetworkReply::ProtocolUnknownError) << url;
        EXPECT_TRUE(answer.body.isEmpty()) << url;
    }
}

// A body of 1,000 bytes, streamed to `write`.
TEST_F(CurlTransferTest, TellsAWholeBodyFromACutOne)
{
    // Each case sets how the server frames a 1,000-byte body, where it closes (closeAfter) and any
    // false Content-Length (announced); delimited says whether a length or a last chunk marked the
    // end, and received counts the bytes handed to write.
    const struct {
        const char *name;
        Framing framing;
        std::optional<uint64_t> closeAfter;
        std::optional<uint64_t> announced;
        QNetworkReply::NetworkError error;
        bool delimited;
        qint64 received;
    } cases[] = {
        {"whole by its length", Framing::length, std::nullopt, std::nullopt, QNetworkReply::NoError, true, 1000},
        {"closed short of its length", Framing::length, 400, std::nullopt, QNetworkReply::RemoteHostClosedError, false, 400},
        {"a length above the body", Framing::length, std::nullopt, 1500, QNetworkReply::RemoteHostClosedError, false, 1000},
        {"a length below the body ends it", Framing::length, std::nullopt, 400, QNetworkReply::NoError, true, 400},
        {"whole by its last chunk", Framing::chunked, std::nullopt, std::nullopt, QNetworkReply::NoError, true, 1000},
        {"chunks without the last", Framing::chunked, 400, std::nullopt, QNetworkReply::RemoteHostClosedError, false, 400},
        {"ended by the connection", Framing::none, std::nullopt, std::nullopt, QNetworkReply::NoError, false, 1000},
        {"ended early by the connection", Framing::none, 400, std::nullopt, QNetworkReply::NoError, false, 400},
    };
    for (const auto &c : cases) {
        TransferAnswer answer;
        answer.body = std::string(1000, 'x');
        answer.framing = c.framing;
        answer.closeAfter = c.closeAfter;
        answer.announcedLength = c.announced;
        server.script("GET", "/api/download", answer, 1);
        std::vector<qint64> begun;
        qint64 written = 0;
        CurlTransfer::Request request;
        request.url = urlOf(server, "/api/download");
        // The lambdas capture by reference, which works only because exchange waits for the end
        // before begun and written are read.
        request.begin = [&](qint64 announced) { begun.push_back(announced); };
        request.write = [&](const char *, qint64 size) { written += size; };

        const CurlTransfer::Answer got = exchange(transfer, request);

        // A length of 400 ends the exchange cleanly after 400 bytes, while a length of 1500 with
        // 1,000 bytes sent, or chunks cut at 400, is reported as RemoteHostClosedError; without
        // framing any close counts as the end.
        EXPECT_EQ(got.transportError, c.error) << c.name;
        EXPECT_EQ(got.delimited, c.delimited) << c.name;
        EXPECT_EQ(got.received, c.received) << c.name;
        EXPECT_EQ(written, c.received) << c.name;
        // With a write callback set, nothing is kept in the answer's own body.
        EXPECT_TRUE(got.body.isEmpty()) << c.name;
        // begin is called once, with the announced length: 1000 unless a false one was set (1500
        // or 400), and -1 for chunked or unframed bodies, where none is known.
        const qint64 announced = c.framing == Framing::length ? qint64(c.announced.value_or(1000)) : -1;
        EXPECT_EQ(begun, std::vector<qint64>{announced}) << c.name;
    }
}

TEST_F(CurlTransferTest, CallbacksSeeOnlyA200AndMayStopTheExchange)
{
    // A 3-byte file and an empty one; the "missing" path has no file, so the server answers with
    // an error.
    server.addFile("a", "abc");
    server.addFile("empty", "");
    // calls records begin and write in order; an answer other than 200 calls neither and is kept
    // in body, and a throw from either callback stops the exchange and lands in writeFailure, not
    // in transportError.
    const struct {
        const char *name;
        const char *path;
        bool beginThrows;
        bool writeThrows;
        std::vector<std::string> calls;
        QByteArray body;   // kept
        bool failed;       // a callback's exception is the outcome
    } cases[] = {
        {"a body", "/api/download?path=a", false, false, {"begin 3", "write 3"}, QByteArray(), false},
        {"an empty body still begins", "/api/download?path=empty", false, false, {"begin 0"}, QByteArray(), false},
        {"an answer other than 200 is kept", "/api/download?path=missing", false, false, {},
         R"({"error":"File not found"})", false},
        {"begin throws", "/api/download?path=a", true, false, {"begin 3"}, QByteArray(), true},
        {"write throws", "/api/download?path=a", false, true, {"begin 3", "write 3"}, QByteArray(), true},
    };
    for (const auto &c : cases) {
        std::vector<std::string> calls;
        CurlTransfer::Request request;
        request.url = urlOf(server, c.path);
        // begin gets the announced size, 3 for file a; an empty file still gets "begin 0" but no
        // write.
        request.begin = [&](qint64 announced) {
            calls.push_back("begin " + std::to_string(announced));
            // Once begin throws, write is never called: the expected list stops at "begin 3".
            if (c.beginThrows)
                throw std::runtime_error("no room");
        };
        request.write = [&](const char *, qint64 size) {
            calls.push_back("write " + std::to_string(size));
            if (c.writeThrows)
                throw std::runtime_error("no room");
        };

        const CurlTransfer::Answer answer = exchange(transfer, request);

        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(answer.body, c.body) << c.name;
        EXPECT_EQ(bool(answer.writeFailure), c.failed) << c.name;
        EXPECT_EQ(answer.transportError, QNetworkReply::NoError) << c.name;
    }
}

TEST_F(CurlTransferTest, KeepsABodyUpToItsLimit)
{
    server.addFile("a", std::string(1000, 'k'));
    // -1 keeps everything and 1000 keeps the 1,000 bytes exactly; 999 and 0 cut the body to that
    // many bytes and set overLimit, while status stays 200 and no transport error is reported.
    for (const qint64 limit : {-1, 1000, 999, 0}) {
        CurlTransfer::Request request;
        request.url = urlOf(server, "/api/download?path=a");
        request.keepLimit = limit;
        const CurlTransfer::Answer answer = exchange(transfer, request);
        const bool over = limit >= 0 && limit < 1000;
        EXPECT_EQ(answer.overLimit, over) << limit;
        EXPECT_EQ(answer.body, QByteArray(over ? limit : 1000, 'k')) << limit;
        EXPECT_EQ(answer.transportError, QNetworkReply::NoError) << limit;
        EXPECT_EQ(answer.status, 200) << limit;
    }
}

// A silence counts from the last byte either way; a deadline from the start.
TEST_F(CurlTransferTest, BoundsTheWholeExchangeAndEachSilence)
{
    // held sends nothing until releaseHeld, stalled sends its head and then stops, and trickling
    // sends 60 single bytes 50 ms apart: about 3 s in all, never silent for more than 50 ms.
    TransferAnswer held;
    held.holdBeforeAnswer = true;
    TransferAnswer stalled;
    stalled.body = "{}";
    stalled.stallAfterHeaders = true;
    // Three seconds of body, never silent for long.
    TransferAnswer trickling;
    trickling.body = std::string(60, 't');
    trickling.trickle = TransferAnswer::Trickle{1, 50ms};
    // A zero duration sets no bound: the 3-second trickle with deadline 0 and a 2 s silence limit
    // finishes, while a 1 s deadline cuts it.
    const struct {
        const char *name;
        TransferAnswer answer;
        CurlTransfer::Duration deadline;
        CurlTransfer::Duration inactivity;
        QNetworkReply::NetworkError error;
        int status;
    } cases[] = {
        {"no answer within the deadline", held, 300ms, 0ms, QNetworkReply::TimeoutError, 0},
        {"no answer within the silence", held, 0ms, 300ms, QNetworkReply::TimeoutError, 0},
        {"silent after the head", stalled, 0ms, 300ms, QNetworkReply::TimeoutError, 200},
        {"a slow body within the silence", trickling, 0ms, 2000ms, QNetworkReply::NoError, 200},
        {"a slow body past the deadline", trickling, 1000ms, 0ms, QNetworkReply::TimeoutError, 200},
    };
    for (const auto &c : cases) {
        server.script("GET", "/api/tree", c.answer, 1);
        CurlTransfer::Request request;
        request.url = urlOf(server, "/api/tree");
        request.deadline = c.deadline;
        request.inactivity = c.inactivity;

        const CurlTransfer::Answer answer = exchange(transfer, request);
        // Any answer still held is released so the next case does not find a pending request.
        server.releaseHeld();

        EXPECT_EQ(answer.transportError, c.error) << c.name;
        // status is 0 when the head never came and 200 when time ran out during the body, so a
        // timeout keeps the head already read.
        EXPECT_EQ(answer.status, c.status) << c.name;
    }
}

TEST_F(CurlTransferTest, AHeadOnlyExchangeEndsWithTheHead)
{
    TransferAnswer stalled;
    stalled.body = "{}";
    stalled.stallAfterHeaders = true;
    server.script("GET", "/api/handshake", stalled);
    CurlTransfer::Request request;
    request.url = urlOf(server, "/api/handshake");
    // headOnly ends the exchange once the head arrives, so the server's stall before the body
    // causes no timeout and the body stays empty.
    request.headOnly = true;

    const CurlTransfer::Answer answer = exchange(transfer, request);

    EXPECT_EQ(answer.transportError, QNetworkReply::NoError);
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.body.isEmpty());
}

TEST_F(CurlTransferTest, RunsManyExchangesAtOnce)
{
    // With 100 requests held, the wait below passes only if start puts them all in flight together
    // rather than one after another.
    constexpr int count = 100;
    TransferAnswer held;
    held.holdBeforeAnswer = true;
    held.asThePhone = true;
    server.script("GET", "/api/handshake", held);
    std::vector<QFuture<CurlTransfer::Answer>> answers;
    for (int i = 0; i < count; ++i) {
        CurlTransfer::Request request;
        request.url = urlOf(server, "/api/handshake");
        // Only the future is kept and the Running's ticket is dropped; every exchange still
        // completes with 200.
        answers.push_back(transfer.start(request).answer);
    }
    // Every one is on the wire before any is answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == count; }, workTimeoutMs)) << server.heldCount();
    server.releaseHeld();
    // QFuture::result blocks until that exchange ends.
    for (QFuture<CurlTransfer::Answer> &answer : answers)
        EXPECT_EQ(answer.result().status, 200);
}

TEST_F(CurlTransferTest, AnExchangeEndsAtOnceWhenCancelledOrItsTransferGoes)
{
    TransferAnswer held;
    held.holdBeforeAnswer = true;
    server.script("GET", "/api/handshake", held);
    CurlTransfer::Request request;
    request.url = urlOf(server, "/api/handshake");

    const CurlTransfer::Running cancelled = transfer.start(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, workTimeoutMs));
    // Cancelling while the server still holds the request finishes the future at once with
    // OperationCanceledError.
    transfer.cancel(cancelled.ticket);
    EXPECT_EQ(cancelled.answer.result().transportError, QNetworkReply::OperationCanceledError);

    auto going = std::make_unique<CurlTransfer>();
    QFuture<CurlTransfer::Answer> dropped = going->start(request).answer;
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 2; }, workTimeoutMs));
    // Destroying the CurlTransfer finishes its pending futures before the destructor returns, so
    // isFinished is already true right after reset.
    going.reset();
    ASSERT_TRUE(dropped.isFinished());
    EXPECT_EQ(dropped.result().transportError, QNetworkReply::OperationCanceledError);
    // Both were still held at the server when they ended.
    EXPECT_EQ(server.heldCount(), 2);
    server.releaseHeld();
}

// Exchanges chained one after another run on without their caller: each
// starts once the one before has ended and its `end` has run, and only if
// its `proceed` agrees; one that does not go out ends as cancelled and lets
// the next start.
TEST_F(CurlTransferTest, RunsAChainOfExchangesOnItsOwn)
{
    TransferAnswer held;
    held.holdBeforeAnswer = true;
    held.asThePhone = true;
    server.script("GET", "/api/handshake", held, 1);
    int firstStatus = 0; // set by the first's end, read by the second's proceed, both on the worker
    CurlTransfer::Request first;
    first.url = urlOf(server, "/api/handshake");
    first.end = [&](const CurlTransfer::Answer &answer) { firstStatus = answer.status; };
    const CurlTransfer::Running one = transfer.start(first);
    CurlTransfer::Request second;
    second.url = urlOf(server, "/api/patients");
    second.after = one.ticket;
    second.proceed = [&] { return firstStatus == 200; };
    // This end throws, yet the second's answer is still delivered with status 200 and the
    // exception in writeFailure, and the chain goes on.
    second.end = [](const CurlTransfer::Answer &) { throw std::runtime_error("cannot keep it"); };
    const CurlTransfer::Running two = transfer.start(second);
    CurlTransfer::Request third;
    third.url = urlOf(server, "/api/tree");
    third.after = two.ticket;
    // proceed refuses, so the third ends cancelled with status 0 and never reaches the server; the
    // fourth, having no proceed, still runs after it.
    third.proceed = [] { return false; };
    const CurlTransfer::Running three = transfer.start(third);
    CurlTransfer::Request fourth;
    fourth.url = urlOf(server, "/api/tree");
    fourth.after = three.ticket;
    const CurlTransfer::Running four = transfer.start(fourth);

    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, workTimeoutMs));
    // While the first is held only one request has reached the server; the later links wait on
    // their tickets.
    EXPECT_EQ(server.requestCount(), 1u);
    server.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return four.answer.isFinished(); }, workTimeoutMs));

    EXPECT_EQ(one.answer.result().status, 200);
    const CurlTransfer::Answer kept = two.answer.result();
    EXPECT_EQ(kept.status, 200);
    EXPECT_TRUE(kept.writeFailure);
    EXPECT_EQ(three.answer.result().transportError, QNetworkReply::OperationCanceledError);
    EXPECT_EQ(three.answer.result().status, 0);
    EXPECT_EQ(four.answer.result().status, 200);
    std::vector<std::string> sent;
    for (const TransferRequest &request : server.requests())
        sent.push_back(request.target);
    // /api/tree appears once, from the fourth, because the third never went out.
    EXPECT_EQ(sent, (std::vector<std::string>{"/api/handshake", "/api/patients", "/api/tree"}));
}

TEST_F(CurlTransferTest, ACancelledLinkOfAChainLetsTheNextStart)
{
    TransferAnswer held;
    held.holdBeforeAnswer = true;
    server.script("GET", "/api/handshake", held, 1);
    CurlTransfer::Request first;
    first.url = urlOf(server, "/api/handshake");
    const CurlTransfer::Running one = transfer.start(first);
    CurlTransfer::Request second;
    second.url = urlOf(server, "/api/patients");
    second.after = one.ticket;
    const CurlTransfer::Running two = transfer.start(second);
    CurlTransfer::Request third;
    third.url = urlOf(server, "/api/tree");
    third.after = two.ticket;
    const CurlTransfer::Running three = transfer.start(third);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, workTimeoutMs));

    // Cancelling the middle link while the first is still held ends it and lets the third run at
    // once, before the first is answered.
    transfer.cancel(two.ticket);

    EXPECT_EQ(two.answer.result().transportError, QNetworkReply::OperationCanceledError);
    EXPECT_EQ(three.answer.result().status, 200);
    EXPECT_EQ(server.requestsTo("GET", "/api/patients").size(), 0u);
    EXPECT_FALSE(one.answer.isFinished());
    server.releaseHeld();
    EXPECT_EQ(one.answer.result().status, 200);
}

// A body that says it is longer than what it yields, as a file that shrinks
// while it is sent.
class ShrunkBody : public QBuffer {
public:
    // size() reports declared while the buffer holds only data, so a reader is promised more bytes
    // than it can read.
    ShrunkBody(const QByteArray &data, qint64 declared)
        : m_declared(declared)
    {
        setData(data);
    }

    // size is the only override; reads still stop at the real data.
    qint64 size() const override { return m_declared; }

private:
    qint64 m_declared;
};

TEST_F(CurlTransferTest, ABodyThatEndsEarlyIsNeverSentAsWhole)
{
    // Each body yields less than it declares: 1000 of 1500 bytes, 0 of 10, and 200 KiB of 300 KiB.
    const struct {
        const char *name;
        qint64 yielded;
        qint64 declared;
    } cases[] = {
        {"a small body", 1000, 1500},
        {"an empty small body", 0, 10},
        {"a large body", 200 * 1024, 300 * 1024},
    };
    for (const auto &c : cases) {
        ShrunkBody body(QByteArray(c.yielded, 'b'), c.declared);
        ASSERT_TRUE(body.open(QIODevice::ReadOnly)) << c.name;
        CurlTransfer::Request request;
        request.method = "POST";
        request.url = urlOf(server, "/api/echo");
        request.headers = {{"Content-Type", "application/octet-stream"}};
        request.body = &body;
        const size_t before = server.requestCount();

        const CurlTransfer::Answer answer = exchange(transfer, request);

        // The exchange must fail with no status, and the server's request count must not grow, so
        // a short body is never delivered as if it were complete.
        EXPECT_NE(answer.transportError, QNetworkReply::NoError) << c.name;
        EXPECT_EQ(answer.status, 0) << c.name;
        EXPECT_EQ(server.requestCount(), before) << c.name;
    }
}

// An exchange after another goes on the kept connection; when the server
// has dropped that meanwhile, it is sent again, whole, on a new one: a small
// body that went out with the head as well as a larger one read from its
// device as it goes.
TEST_F(CurlTransferTest, AKeptConnectionThatDroppedIsReplacedOnce)
{
    CurlTransfer::Request first;
    first.url = urlOf(server, "/api/handshake");
    // This first exchange opens the connection that the confirm below reuses.
    ASSERT_EQ(exchange(transfer, first).status, 200);
    for (const int padding : {0, 200 * 1024}) {
        TransferAnswer dropped;
        // The scripted drop is meant to hit only one attempt: the check below expects exactly two
        // POSTs to /api/confirm, the dropped one and its resend.
        dropped.dropWithoutAnswer = true;
        server.script("POST", "/api/confirm", dropped, 1);
        server.addFile("a", "a");
        // Padding 0 gives a small JSON body; 200 * 1024 'p' characters make it a large one of
        // about 200 KiB.
        const std::string json = R"({"path":"a","delete":true,"pad":")" + std::string(size_t(padding), 'p') + "\"}";
        QBuffer body;
        body.setData(QByteArray::fromStdString(json));
        body.open(QIODevice::ReadOnly);
        CurlTransfer::Request confirm;
        confirm.method = "POST";
        confirm.url = urlOf(server, "/api/confirm");
        confirm.headers = {{"Content-Type", "application/json"}};
        confirm.body = &body;
        const size_t before = server.requestsTo("POST", "/api/confirm").size();

        const CurlTransfer::Answer answer = exchange(transfer, confirm);

        EXPECT_EQ(answer.transportError, QNetworkReply::NoError) << padding;
        EXPECT_EQ(answer.status, 200) << padding;
        const std::vector<TransferRequest> sent = server.requestsTo("POST", "/api/confirm");
        ASSERT_EQ(sent.size(), before + 2) << padding;
        // The resend carries the whole JSON, not only what was left after the drop.
        EXPECT_EQ(sent.back().body, json) << padding;
        // The file is gone, so the resent confirm with "delete":true was acted on.
        EXPECT_FALSE(server.hasFile("a")) << padding;
    }
}

} // namespace
