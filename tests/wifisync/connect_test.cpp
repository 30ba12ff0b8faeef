#include "wifisync/wifi_sync_fixture.h"

#include <memory>
#include <stdexcept>

namespace {

// The base URL the client is expected to report for a server, built from its host text and port.
QString origin(const FakeTransferServer &server)
{
    return QStringLiteral("http://%1:%2").arg(server.hostText()).arg(server.port());
}

TEST_F(WifiSyncTest, ConnectAcceptsTheHandshakeAndKeepsThePeersAnswer)
{
    LogCapture log;
    phone.setHandshake(R"({"platform":"iOS","version":3})");

    EXPECT_TRUE(runTask(client->connect(phone.hostText())));

    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(client->baseUrl(), origin(phone));
    ASSERT_TRUE(client->deviceInfo());
    EXPECT_EQ(client->deviceInfo()->value(QLatin1String("version")).toInt(), 3);
    // Exactly two status lines: the origin being tried, then the platform named in the handshake.
    EXPECT_EQ(statuses, QStringList({QStringLiteral("Connecting to %1...").arg(origin(phone)),
                                     QStringLiteral("Connected to iOS device")}));
    EXPECT_EQ(log.linesContaining(QStringLiteral("✅ Connected to %1").arg(origin(phone))).size(), 1);
    // Connecting is one handshake and nothing else.
    const std::vector<TransferRequest> sent = phone.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].target, "/api/handshake");
}

TEST_F(WifiSyncTest, AHandshakeWithoutPlatformStillConnects)
{
    // An empty JSON object is still a valid handshake; only the platform name falls back to
    // unknown.
    phone.setHandshake("{}");
    EXPECT_TRUE(runTask(client->connect(phone.hostText())));
    EXPECT_EQ(statuses.last(), QStringLiteral("Connected to an unknown device"));
}

TEST_F(WifiSyncTest, TheDefaultPortIs8765)
{
    // A phone of the test's own there. Whoever else holds the port (another
    // run of this test, a phone bridge) is sent nothing.
    std::unique_ptr<FakeTransferServer> onDefaultPort;
    // Binding a taken port throws std::runtime_error. The test is then skipped rather than sending
    // to whatever holds the port.
    try {
        onDefaultPort = std::make_unique<FakeTransferServer>("127.0.0.1", 8765);
    } catch (const std::runtime_error &error) {
        GTEST_SKIP() << "127.0.0.1:8765 is taken: " << error.what();
    }
    onDefaultPort->start();
    // Created without a port, so the address it reaches shows which port is the default.
    auto defaults = WifiSyncClient::create();

    EXPECT_TRUE(runTask(defaults->connect(QStringLiteral("127.0.0.1"))));

    EXPECT_EQ(defaults->baseUrl(), QStringLiteral("http://127.0.0.1:8765"));
    ASSERT_EQ(onDefaultPort->requests().size(), 1u);
    EXPECT_EQ(onDefaultPort->requests()[0].target, "/api/handshake");
}

struct RefusedHandshake {
    const char *name;
    TransferAnswer answer;
    // The remainder of the expected status after its fixed prefix; %1 is replaced with the phone's
    // origin.
    const char *status;   // after "Connection failed: "; "%1" is the origin
    // True for exceptions and transport failures. In the table, plain HTTP status failures are not
    // logged.
    bool logged;          // a failure (not a status) is logged
};

void PrintTo(const RefusedHandshake &c, std::ostream *out)
{
    *out << c.name;
}

class ConnectFailure : public WifiSyncTest, public ::testing::WithParamInterface<RefusedHandshake> {};

TEST_P(ConnectFailure, LeavesTheClientNotConnected)
{
    const RefusedHandshake &c = GetParam();
    LogCapture log;
    WifiSyncTimeouts timeouts = quickTimeouts();
    // A 400 ms handshake limit makes the held and stalled cases end quickly in a timeout.
    timeouts.handshake = 400ms;
    client = makeClient(timeouts);
    phone.script("GET", "/api/handshake", c.answer);

    EXPECT_FALSE(runTask(client->connect(phone.hostText())));

    const QString expected = QStringLiteral("Connection failed: ") + QString::fromUtf8(c.status).arg(origin(phone));
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->deviceInfo());
    // baseUrl keeps the tried origin even though the connect failed.
    EXPECT_EQ(client->baseUrl(), origin(phone));
    EXPECT_EQ(statuses.last(), expected);
    EXPECT_EQ(log.linesContaining(QStringLiteral("❌ ") + expected).size(), c.logged ? 1 : 0);
    // Frees any request the fake server still holds, so it does not outlive the test.
    phone.releaseHeld();
}

// An answer with the given HTTP status and body, an empty JSON object by default.
TransferAnswer status(int code, std::string body = "{}")
{
    TransferAnswer answer;
    answer.status = code;
    answer.body = std::move(body);
    return answer;
}

TransferAnswer redirect()
{
    TransferAnswer answer = status(302);
    // The Location points at another port. The expected status is just "302", so the redirect
    // counts as a failure and is not followed.
    answer.headers = {{"Location", "http://127.0.0.1:9/api/handshake"}};
    return answer;
}

TransferAnswer held()
{
    TransferAnswer answer;
    // The fake server takes the request but waits for releaseHeld before answering.
    answer.holdBeforeAnswer = true;
    return answer;
}

TransferAnswer dropped()
{
    TransferAnswer answer;
    // The fake server closes the connection without any answer.
    answer.dropWithoutAnswer = true;
    return answer;
}

TransferAnswer stalledBody()
{
    TransferAnswer answer;
    answer.body = R"({"platform":"Android"})";
    // Headers are sent but the body never finishes, so the client times out even though a valid
    // body was set.
    answer.stallAfterHeaders = true;
    return answer;
}

INSTANTIATE_TEST_SUITE_P(
    Handshake, ConnectFailure,
    ::testing::Values(RefusedHandshake{"ServerError", status(500), "500", false},
                      RefusedHandshake{"Redirect", redirect(), "302", false},
                      RefusedHandshake{"ArrayBody", status(200, "[1]"),
                                       "Exception: The handshake answer is not a JSON object", true},
                      RefusedHandshake{"NotJson", status(200, "hello"),
                                       "Exception: The answer is not JSON: illegal value", true},
                      RefusedHandshake{"Dropped", dropped(),
                                       "The request to the server for handshake failed: the server closed the connection", true},
                      RefusedHandshake{"NoAnswer", held(), "The request to the server for handshake failed: timed out", true},
                      RefusedHandshake{"BodyNeverEnds", stalledBody(),
                                       "The request to the server for handshake failed: timed out", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WifiSyncTest, AHostTextThatIsNotAnAddressReachesNoPeer)
{
    for (const QString &host : {QStringLiteral(" 127.0.0.1"), QStringLiteral("127.0.0.1 "),
                               QStringLiteral("127.0.0.1/api/tree?"), QStringLiteral("127.0.0.1:80")}) {
        statuses.clear();
        EXPECT_FALSE(runTask(client->connect(host)));
        const QString base = QStringLiteral("http://%1:%2").arg(host).arg(phone.port());
        ASSERT_EQ(statuses.size(), 2);
        EXPECT_EQ(statuses[0], QStringLiteral("Connecting to %1...").arg(base));
        // Only the prefix is fixed; the exception text may vary by case.
        EXPECT_TRUE(statuses[1].startsWith(QStringLiteral("Connection failed: Exception: "))) << statuses[1].toStdString();
        EXPECT_EQ(client->baseUrl(), base);
    }
    // Not one of the four tries reached the phone.
    EXPECT_EQ(phone.requestCount(), 0u);
}

TEST_F(WifiSyncTest, DisconnectForgetsThePeerAndSendsNothing)
{
    connectToPhone();
    // Remembers how many requests the connect sent, so the disconnect is seen to add none.
    const size_t sent = phone.requestCount();

    client->disconnect();

    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->baseUrl());
    EXPECT_FALSE(client->deviceInfo());
    EXPECT_EQ(statuses, QStringList({QStringLiteral("Disconnected")}));
    EXPECT_EQ(phone.requestCount(), sent);
}

TEST_F(WifiSyncTest, ALateAnswerOfAnEarlierConnectIsDropped)
{
    FakeTransferServer other("127.0.0.2", phone.port());
    other.script("GET", "/api/handshake", status(503));
    other.start();
    phone.script("GET", "/api/handshake", held());

    QCoro::Task<bool> slow = client->connect(phone.hostText());
    // Waits until the phone really holds the first handshake before starting the second connect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.heldCount() == 1; }, 5000));
    EXPECT_FALSE(runTask(client->connect(other.hostText())));
    phone.releaseHeld();

    // Once released, the phone's successful answer belongs to a superseded connect. It neither
    // connects the client nor adds a status.
    EXPECT_FALSE(runTask(std::move(slow)));
    EXPECT_FALSE(client->isConnected());
    EXPECT_EQ(client->baseUrl(), origin(other));
    EXPECT_FALSE(statuses.contains(QStringLiteral("Connected to Android device"))) << statuses.join('|').toStdString();
    EXPECT_EQ(statuses.last(), QStringLiteral("Connection failed: 503"));
}

TEST_F(WifiSyncTest, AKeptConnectionThePhoneDroppedIsTriedOnceMore)
{
    connectToPhone();
    // The handshake's connection is kept; the phone drops it on the next request.
    phone.script("GET", "/api/patients", dropped(), 1);

    // The retry gets an empty patient list, and the phone saw the request twice.
    EXPECT_TRUE(runTask(client->listPatients()).isEmpty());
    EXPECT_EQ(phone.requestsTo("GET", "/api/patients").size(), 2u);
}

TEST_F(WifiSyncTest, ADisconnectWhileConnectingWins)
{
    phone.script("GET", "/api/handshake", held());
    QCoro::Task<bool> connecting = client->connect(phone.hostText());
    // The disconnect comes while the handshake is held, and the released answer must not undo it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.heldCount() == 1; }, 5000));

    client->disconnect();
    phone.releaseHeld();

    EXPECT_FALSE(runTask(std::move(connecting)));
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->baseUrl());
    EXPECT_EQ(statuses.last(), QStringLiteral("Disconnected"));
}

} // namespace
