/*
 * Tests PeerDiscovery. candidatePrefixes turns local addresses into three-octet prefixes of
 * private IPv4 networks on live, non-loopback interfaces. discover probes hosts .1 to .254 of each
 * prefix with an injected Prober, one network after another, and lists the hosts whose probe says
 * yes. run lists the addresses, then discovers. Gated probes let tests decide when each probe ends
 * and record how many ran at once. Handshake probes send real requests through
 * WifiSyncClient::_checkDevice to fake phones on loopback addresses.
 */
#include "platform/http/curl_transfer.h"
#include "support/fake_transfer_server.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "wifi_sync/peer_discovery.h"
#include "wifi_sync/wifi_sync_client.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// A local address, up and not loopback unless told otherwise.
PeerDiscovery::LocalAddress address(const char *text, bool up = true, bool loopback = false)
{
    return PeerDiscovery::LocalAddress{QHostAddress(QString::fromLatin1(text)), up, loopback};
}

// 172.16/12 spans 172.16 to 172.31, so 172.15 and 172.32 fall outside. IPv6 addresses yield no
// prefix. Prefixes keep input order and duplicates.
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

// Probes that wait until the test answers them, each on its own, and
// record what they were asked.
struct ProbeGates {
    QStringList asked;
    // Lets the test prove which probes overlapped: 0 means no other probe was running when this
    // one was asked.
    std::vector<int> runningWhenAsked; // per probe asked, the probes running then
    int running = 0;
    std::map<QString, std::shared_ptr<QPromise<bool>>> waiting;

    // Setting the result and finishing lets the probe awaiting the future resume.
    static void settle(const std::shared_ptr<QPromise<bool>> &promise, bool found)
    {
        promise->addResult(found);
        promise->finish();
    }

    // Answers the probes of `found` with yes, one after another, each once
    // the one before has ended; then every other waiting probe with no,
    // which ends the network.
    void answerNetwork(const QStringList &found)
    {
        for (const QString &address : found) {
            const int before = running;
            settle(waiting.at(address), true);
            waiting.erase(address);
            // Waiting for the count to fall forces each yes to finish before the next. That fixes
            // the order in which hosts are listed as found.
            ASSERT_TRUE(QTest::qWaitFor([&] { return running == before - 1; }, 10000)) << address.toStdString();
        }
        // The map is emptied before the no answers go out. Probes of the next network, which may
        // start once these end, then land in a fresh map and are left for the test.
        const auto rest = std::move(waiting);
        waiting.clear();
        for (const auto &[address, promise] : rest)
            settle(promise, false);
    }
};

QCoro::Task<bool> gatedProbe(std::shared_ptr<ProbeGates> gates, QString address)
{
    // Recorded before the increment, so the first probe of a network sees 0 and the 254th sees 253
    // when all start before any ends.
    gates->runningWhenAsked.push_back(gates->running);
    gates->asked.append(address);
    ++gates->running;
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    gates->waiting[address] = promise;
    QFuture<bool> answer = promise->future();
    const bool found = co_await answer;
    --gates->running;
    co_return found;
}

PeerDiscovery::Prober prober(std::shared_ptr<ProbeGates> gates)
{
    // Each probe holds a copy of the shared_ptr, keeping the gates alive while it waits.
    return [gates](QString address) { return gatedProbe(gates, address); };
}

TEST(PeerDiscovery, ProbesEveryHostOfANetworkAtOnceAndListsThemAsTheyAnswer)
{
    auto gates = std::make_shared<ProbeGates>();
    const PeerDiscovery::Prober gated = prober(gates);

    // The duplicated prefix is probed a second time, as a third network.
    QCoro::Task<QStringList> discovering =
        PeerDiscovery::discover({QStringLiteral("192.168.1"), QStringLiteral("10.0.0"), QStringLiteral("192.168.1")}, gated);

    // All hosts of the first network together, in order, none of the next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gates->waiting.size() == 254; }, 10000));
    EXPECT_EQ(gates->asked.size(), 254);
    EXPECT_EQ(gates->asked.first(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(gates->asked.last(), QStringLiteral("192.168.1.254"));
    gates->answerNetwork({QStringLiteral("192.168.1.200"), QStringLiteral("192.168.1.3")});
    // The next network only once every probe of this one has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gates->waiting.size() == 254; }, 10000));
    // Index 254 is the first probe after the first network's 254.
    EXPECT_EQ(gates->asked[254], QStringLiteral("10.0.0.1"));
    gates->answerNetwork({QStringLiteral("10.0.0.9")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return gates->waiting.size() == 254; }, 10000));
    gates->answerNetwork({QStringLiteral("192.168.1.3"), QStringLiteral("192.168.1.200")});

    const QStringList found = runTask(std::move(discovering));
    EXPECT_EQ(found, QStringList({"192.168.1.200", "192.168.1.3", "10.0.0.9", "192.168.1.3", "192.168.1.200"}));
    ASSERT_EQ(gates->asked.size(), 3 * 254);
    // A count of 0 at each network's first probe shows the previous network had fully ended. 253
    // at the first network's last probe shows all its hosts were probed together.
    for (const int first : {0, 254, 508})
        EXPECT_EQ(gates->runningWhenAsked[size_t(first)], 0) << gates->asked[first].toStdString();
    EXPECT_EQ(gates->runningWhenAsked[253], 253);
}

TEST(PeerDiscovery, NoCandidateNetworkSendsNoProbe)
{
    auto gates = std::make_shared<ProbeGates>();
    // One public address and one loopback address give no candidate prefix.
    auto addresses = [] { return QList<PeerDiscovery::LocalAddress>{address("8.8.8.8"), address("127.0.0.1", true, true)}; };

    EXPECT_TRUE(runTask(PeerDiscovery::run(addresses, prober(gates))).isEmpty());
    EXPECT_TRUE(gates->asked.isEmpty());
}

TEST(PeerDiscovery, AFailedListingIsLoggedAndFindsNothing)
{
    LogCapture capture;
    auto gates = std::make_shared<ProbeGates>();
    // The address listing throws. run must catch it, log it once and return an empty list.
    auto addresses = []() -> QList<PeerDiscovery::LocalAddress> { throw std::runtime_error("no interfaces"); };

    EXPECT_TRUE(runTask(PeerDiscovery::run(addresses, prober(gates))).isEmpty());
    EXPECT_EQ(capture.linesContaining(QStringLiteral("Discovery error: no interfaces")).size(), 1);
    EXPECT_TRUE(gates->asked.isEmpty());
}

// A handshake answer with a fixed Android body; it can be held before answering or stall after its
// headers.
TransferAnswer handshakeAnswer(int status, bool holdBeforeAnswer = false, bool stallAfterHeaders = false)
{
    TransferAnswer answer;
    answer.status = status;
    answer.body = R"({"platform":"Android"})";
    answer.holdBeforeAnswer = holdBeforeAnswer;
    answer.stallAfterHeaders = stallAfterHeaders;
    return answer;
}

PeerDiscovery::Prober handshakeProber(int port, std::chrono::milliseconds limit)
{
    // One CurlTransfer shared by all probes; each probe gets the same port and time limit.
    auto transfer = std::make_shared<CurlTransfer>();
    return [transfer, port, limit](QString host) { return WifiSyncClient::_checkDevice(transfer, host, port, limit); };
}

// Real handshake probes over 127.0.0.1 to 127.0.0.254 on one port, where a
// few fake phones listen: only the ones answering 200 are found, by the
// status alone, and the hosts are probed together: two phones holding
// their answers are both asked before either answers.
TEST(PeerDiscovery, FindsThePhonesOnALoopbackNetwork)
{
    FakeTransferServer answering("127.0.0.7");
    // The first server chooses the port. The others bind that port on their own loopback
    // addresses, so one port number reaches them all.
    const int port = answering.port();
    FakeTransferServer other("127.0.0.42", port);
    FakeTransferServer refusing("127.0.0.50", port);
    FakeTransferServer slowBody("127.0.0.60", port);
    FakeTransferServer holding("127.0.0.9", port);
    FakeTransferServer holdingToo("127.0.0.11", port);
    refusing.script("GET", "/api/handshake", handshakeAnswer(404));
    slowBody.script("GET", "/api/handshake", handshakeAnswer(200, false, true));
    holding.script("GET", "/api/handshake", handshakeAnswer(404, true));
    holdingToo.script("GET", "/api/handshake", handshakeAnswer(404, true));
    for (FakeTransferServer *server : {&answering, &other, &refusing, &slowBody, &holding, &holdingToo})
        server->start();

    // Far longer than any probe here takes: each ends on an answer.
    QCoro::Task<QStringList> discovering = PeerDiscovery::discover({QStringLiteral("127.0.0")}, handshakeProber(port, 60s));
    // Both held servers must hold a request at the same time, which is only possible if their
    // probes run together.
    ASSERT_TRUE(QTest::qWaitFor([&] { return holding.heldCount() == 1 && holdingToo.heldCount() == 1; }, 30000));
    holding.releaseHeld();
    holdingToo.releaseHeld();
    QStringList found = runTask(std::move(discovering));
    // slowBody is released only after discovery has ended. It was counted as found without its
    // body ever being read.
    slowBody.releaseHeld();

    // Probes end in network timing order, so the list is sorted before comparing.
    found.sort();
    EXPECT_EQ(found, QStringList({"127.0.0.42", "127.0.0.60", "127.0.0.7"}));
    // Each host is probed only once.
    EXPECT_EQ(holding.requestCount(), 1u);
}

TEST(PeerDiscovery, AHostSilentPastTheLimitIsNotFound)
{
    FakeTransferServer silent("127.0.0.9");
    silent.script("GET", "/api/handshake", handshakeAnswer(200, true));
    silent.start();

    // A 300 ms limit against an answer that is held until released makes the probe give up and
    // report not found.
    const PeerDiscovery::Prober probe = handshakeProber(silent.port(), 300ms);
    EXPECT_FALSE(runTask(probe(QStringLiteral("127.0.0.9"))));
    silent.releaseHeld();
}

} // namespace
