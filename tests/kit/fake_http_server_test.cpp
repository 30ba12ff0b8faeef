/*
 * Drives FakeHttpServer with real QNetworkAccessManager requests. SetUp registers a /hello handler
 * before start(). Each test then adds a FakeFault that changes how requests are answered: the nth
 * matching request gets a given status and body, the body is cut short, or the request is held
 * until releaseHeld. The server records each request and counts how many are in flight, and the
 * tests read those records and counters.
 */
#include "support/fake_http_server.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace {

// status stays 0 when the reply carries no HTTP status; error is the network error reported by Qt.
struct Reply {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// Suspends until the reply finishes; the unique_ptr takes ownership of the reply and deletes it
// when the coroutine ends.
QCoro::Task<Reply> get(QNetworkAccessManager &network, QUrl url)
{
    std::unique_ptr<QNetworkReply> reply(co_await network.get(QNetworkRequest(url)));
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.error = reply->error();
    co_return result;
}

class FakeHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.route("GET", "/hello", [](const httplib::Request &, httplib::Response &response) {
            FakeHttpServer::setJson(response, R"({"hello":"world"})");
        });
        server.start();
    }
    // The query string shows that a recorded request keeps it in target but not in path.
    QUrl url() const { return QUrl(server.origin() + QStringLiteral("/hello?x=1")); }

    FakeHttpServer server;
    QNetworkAccessManager network;
};

// With nth = 2, only the second matching GET gets the 503; the third is answered normally again.
TEST_F(FakeHttpServerTest, RecordsRequestsAndAppliesTheNthFault)
{
    server.addFault(FakeFault{.method = "GET", .pathPattern = "/hello", .nth = 2, .status = 503, .body = "{}"});
    const Reply first = QCoro::waitFor(get(network, url()));
    const Reply second = QCoro::waitFor(get(network, url()));
    const Reply third = QCoro::waitFor(get(network, url()));
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, R"({"hello":"world"})");
    EXPECT_EQ(second.status, 503);
    EXPECT_EQ(third.status, 200);
    const auto recorded = server.requests();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].path, "/hello");
    EXPECT_EQ(recorded[0].target, "/hello?x=1");
}

// The full body {"hello":"world"} is 17 bytes. Cutting after 5 gives a short body and a network
// error. Only cutAfterBytes is set on this fault.
TEST_F(FakeHttpServerTest, CutBodyEndsTheAnswerEarly)
{
    server.addFault(FakeFault{.cutAfterBytes = 5});
    const Reply reply = QCoro::waitFor(get(network, url()));
    EXPECT_NE(reply.error, QNetworkReply::NoError);
    EXPECT_LT(reply.body.size(), 17);
}

TEST_F(FakeHttpServerTest, HeldRequestsWaitForRelease)
{
    server.addFault(FakeFault{.hold = true});
    // The task is started but not awaited. qWaitFor runs the event loop so that the request
    // reaches the server and is held there.
    auto pending = get(network, url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 5000));
    EXPECT_EQ(server.inFlight(), 1);
    server.releaseHeld();
    const Reply reply = QCoro::waitFor(std::move(pending));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(server.maxInFlight(), 1);
}

} // namespace
