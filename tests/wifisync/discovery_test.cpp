#include "support/fake_transfer_server.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "wifi_sync/peer_discovery.h"
#include "wifi_sync/peer_transport.h"
#include "wifi_sync/wifi_sync_client.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

PeerDiscovery::LocalAddress address(const char *text, bool up = true, bool loopback = false)
{
    return PeerDiscovery::LocalAddress{QHostAddress(QString::fromLatin1(text)), up, loopback};
}

TEST(PeerDiscovery, ProbesOnlyThePrivateNetworksOfLiveInterfaces)
{
    const struct {
        const char *name;
        QList<PeerDiscovery::LocalAddress> addresses;
        QStringList prefixes;
    } cases[] = {
        {"a 172.16/12 address", {address("172.20.5.9")}, {"172.20.5"}},
        {"each private range, in the system's order",
         {address("10.1.2.3"), address("fe80::1"), address("192.168.1.20"), address("172.31.255.1")},
         {"10.1.2", "192.168.1", "172.31.255"}},
        {"two addresses on one network probe it twice", {address("192.168.1.20"), address("192.168.1.30")},
         {"192.168.1", "192.168.1"}},
        {"public and other addresses", {address("172.32.0.1"), address("172.15.9.9"), address("8.8.8.8"),
                                        address("192.169.1.1"), address("11.0.0.1"), address("::1")},
         {}},
        {"interfaces that are down or loopback",
         {address("192.168.1.20", false), address("10.0.0.1", true, true), address("127.0.0.1", true, true)},
         {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PeerDiscovery::candidatePrefixes(c.addresses), c.prefixes) << c.name;
}

// A prober that answers after a scripted delay, for the hosts scripted to
// answer, and records what it was asked and how many probes ran at once.
struct ProbeLog {
    QStringList asked;
    int running = 0;
    int mostAtOnce = 0;
    // The number of probes asked when the first one of a prefix started.
    std::map<QString, int> askedBeforePrefix;
};

QCoro::Task<bool> scriptedProbe(std::shared_ptr<ProbeLog> log, std::map<QString, int> answers, QString address)
{
    const QString prefix = address.left(address.lastIndexOf(QLatin1Char('.')));
    if (!log->askedBeforePrefix.count(prefix))
        log->askedBeforePrefix[prefix] = int(log->asked.size());
    log->asked.append(address);
    log->mostAtOnce = std::max(log->mostAtOnce, ++log->running);
    const auto answer = answers.find(address);
    const std::chrono::milliseconds delay(answer == answers.end() ? 20 : answer->second);
    co_await QCoro::sleepFor(delay);
    --log->running;
    co_return answer != answers.end();
}

PeerDiscovery::Prober prober(std::shared_ptr<ProbeLog> log, std::map<QString, int> answers)
{
    return [log, answers](QString address) { return scriptedProbe(log, answers, address); };
}

TEST(PeerDiscovery, ProbesEveryHostOfANetworkAtOnceAndListsThemAsTheyAnswer)
{
    auto log = std::make_shared<ProbeLog>();
    const std::map<QString, int> answers = {
        {QStringLiteral("192.168.1.200"), 5}, {QStringLiteral("192.168.1.3"), 60}, {QStringLiteral("10.0.0.9"), 1}};

    const QStringList found = runTask(PeerDiscovery::discover(
        {QStringLiteral("192.168.1"), QStringLiteral("10.0.0"), QStringLiteral("192.168.1")}, prober(log, answers)));

    EXPECT_EQ(found, QStringList({"192.168.1.200", "192.168.1.3", "10.0.0.9", "192.168.1.200", "192.168.1.3"}));
    ASSERT_EQ(log->asked.size(), 3 * 254);
    EXPECT_EQ(log->asked.first(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(log->asked[253], QStringLiteral("192.168.1.254"));
    EXPECT_EQ(log->asked[254], QStringLiteral("10.0.0.1"));
    // One network at a time, all of its hosts together.
    EXPECT_EQ(log->mostAtOnce, 254);
    EXPECT_EQ(log->askedBeforePrefix[QStringLiteral("10.0.0")], 254);
}

TEST(PeerDiscovery, NoCandidateNetworkSendsNoProbe)
{
    auto log = std::make_shared<ProbeLog>();
    auto addresses = [] { return QList<PeerDiscovery::LocalAddress>{address("8.8.8.8"), address("127.0.0.1", true, true)}; };

    EXPECT_TRUE(runTask(PeerDiscovery::run(addresses, prober(log, {}))).isEmpty());
    EXPECT_TRUE(log->asked.isEmpty());
}

TEST(PeerDiscovery, AFailedListingIsLoggedAndFindsNothing)
{
    LogCapture capture;
    auto log = std::make_shared<ProbeLog>();
    auto addresses = []() -> QList<PeerDiscovery::LocalAddress> { throw std::runtime_error("no interfaces"); };

    EXPECT_TRUE(runTask(PeerDiscovery::run(addresses, prober(log, {}))).isEmpty());
    EXPECT_EQ(capture.linesContaining(QStringLiteral("Discovery error: no interfaces")).size(), 1);
    EXPECT_TRUE(log->asked.isEmpty());
}

TransferAnswer handshakeAnswer(int status, bool holdBeforeAnswer = false, bool stallAfterHeaders = false)
{
    TransferAnswer answer;
    answer.status = status;
    answer.body = R"({"platform":"Android"})";
    answer.holdBeforeAnswer = holdBeforeAnswer;
    answer.stallAfterHeaders = stallAfterHeaders;
    return answer;
}

// Real handshake probes over 127.0.0.1 to 127.0.0.254 on one port, where a
// few fake phones listen: only the ones answering 200 are found, and a
// silent host costs one probe limit, not one per host.
TEST(PeerDiscovery, FindsThePhonesOnALoopbackNetwork)
{
    FakeTransferServer answering("127.0.0.7");
    const int port = answering.port();
    FakeTransferServer other("127.0.0.42", port);
    FakeTransferServer silent("127.0.0.9", port);
    FakeTransferServer refusing("127.0.0.50", port);
    FakeTransferServer slowBody("127.0.0.60", port);
    silent.script("GET", "/api/handshake", handshakeAnswer(200, true));
    refusing.script("GET", "/api/handshake", handshakeAnswer(404));
    slowBody.script("GET", "/api/handshake", handshakeAnswer(200, false, true));
    for (FakeTransferServer *server : {&answering, &other, &silent, &refusing, &slowBody})
        server->start();

    const auto limit = 1500ms;
    auto transport = std::make_shared<PeerTransport>();
    PeerDiscovery::Prober handshake = [transport, port, limit](QString host) {
        return WifiSyncClient::_checkDevice(transport, host, port, limit);
    };
    QElapsedTimer clock;
    clock.start();
    QStringList found = runTask(PeerDiscovery::discover({QStringLiteral("127.0.0")}, handshake));
    const qint64 elapsed = clock.elapsed();
    silent.releaseHeld();
    slowBody.releaseHeld();

    found.sort();
    EXPECT_EQ(found, QStringList({"127.0.0.42", "127.0.0.60", "127.0.0.7"}));
    EXPECT_GE(elapsed, 1300); // coarse timers may fire a little early
    EXPECT_LT(elapsed, 4000);
    EXPECT_EQ(silent.requestCount(), 1u);
}

} // namespace
