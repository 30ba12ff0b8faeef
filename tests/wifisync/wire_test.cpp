/*
 * Checks what reaches the wire: after one exchange of each request kind, every request carries
 * only the headers the transfer layer needs, and none is routed through a proxy named in the
 * environment.
 */
#include "wifisync/wifi_sync_fixture.h"

#include "platform/http/curl_transfer.h"
#include "support/scoped_environment.h"

namespace {

using Strings = std::vector<std::string>;

// Sends one request of every kind the client has: the handshake, the
// patient list, the tree, a download and its confirmation, and a probe.
class WireTest : public WifiSyncTest {
protected:
    void exchangeOfEveryKind()
    {
        phone.addFile("patients/A/a.txt", "a");
        phone.useTreeOfFiles();
        connectToPhone();
        EXPECT_TRUE(runTask(client->listPatients()).isEmpty());
        // Deleting after sync makes the client confirm the download, which brings the exchange to
        // six requests with the probe.
        EXPECT_TRUE(sync(true).success);
        auto transfer = std::make_shared<CurlTransfer>();
        EXPECT_TRUE(runTask(WifiSyncClient::_checkDevice(transfer, phone.hostText(), phone.port(), 5s)));
    }
};

TEST_F(WireTest, RequestsCarryNoHeaderOfTheClientsOwn)
{
    exchangeOfEveryKind();

    const std::vector<TransferRequest> sent = phone.requests();
    ASSERT_EQ(sent.size(), 6u);
    for (const TransferRequest &request : sent) {
        // The expected names are lower-case and alphabetical; any extra header, such as a user
        // agent or accept, fails the comparison.
        const Strings expected = request.method == "POST" ? Strings{"content-length", "content-type", "host"}
                                                          : Strings{"host"};
        EXPECT_EQ(request.headerNames(), expected) << request.method << ' ' << request.target;
        EXPECT_EQ(request.header("Host"), phone.host() + ':' + std::to_string(phone.port())) << request.target;
    }
    EXPECT_EQ(confirms().size(), 1u);
}

TEST_F(WireTest, NoRequestGoesThroughAProxy)
{
    // The proxy listens on another loopback address with the phone's port, so a proxied request
    // would be counted here instead of at the phone.
    FakeTransferServer proxy("127.0.0.3", phone.port());
    proxy.start();
    const QByteArray proxyUrl = QByteArray("http://127.0.0.3:") + QByteArray::number(phone.port());
    const ScopedEnvironment http("http_proxy", proxyUrl);
    const ScopedEnvironment all("ALL_PROXY", proxyUrl);
    // Empty exemption lists mean no host is excused from the proxy settings.
    const ScopedEnvironment noProxy("no_proxy", QByteArray());
    const ScopedEnvironment noProxyUpper("NO_PROXY", QByteArray());

    exchangeOfEveryKind();

    EXPECT_EQ(phone.requestCount(), 6u);
    EXPECT_EQ(proxy.requestCount(), 0u);
}

} // namespace
