/*
 * Finds phones by probing the whole /24 network around each private IPv4 address the machine
 * holds. run lists the interfaces' addresses. candidatePrefixes keeps the ones worth scanning and
 * cuts each to its first three octets. discover starts one probeOne coroutine per host, and each
 * adds its address to a list shared by all of them once it answers.
 */
#include "wifi_sync/peer_discovery.h"

#include "wifi_sync/wifi_sync_logging.h"

#include <QNetworkInterface>

#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int firstHost = 1;
constexpr int lastHost = 254;

bool isPrivateNetwork(const QHostAddress &address)
{
    // Static, so the three private IPv4 ranges are parsed only once.
    static const QList<std::pair<QHostAddress, int>> networks = {
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
    };
    for (const auto &[network, length] : networks) {
        if (address.isInSubnet(network, length))
            return true;
    }
    return false;
}

// The parameters are taken by value, so the coroutine frame holds its own copies after the
// caller's loop moves on. The shared_ptr keeps the result list alive for every probe.
QCoro::Task<void> probeOne(PeerDiscovery::Prober prober, QString address, std::shared_ptr<QStringList> found)
{
    // Named: g++ 12 mishandles some temporaries inside co_await.
    QCoro::Task<bool> probe = prober(address);
    const bool answered = co_await probe;
    if (answered)
        found->append(address);
}

} // namespace

QList<PeerDiscovery::LocalAddress> PeerDiscovery::machineAddresses()
{
    QList<LocalAddress> addresses;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            LocalAddress local;
            local.address = entry.ip();
            local.interfaceUp = flags.testFlag(QNetworkInterface::IsUp);
            local.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
            addresses.append(local);
        }
    }
    return addresses;
}

QStringList PeerDiscovery::candidatePrefixes(const QList<LocalAddress> &addresses)
{
    QStringList prefixes;
    for (const LocalAddress &local : addresses) {
        if (!local.interfaceUp || local.loopback || local.address.protocol() != QAbstractSocket::IPv4Protocol
            || !isPrivateNetwork(local.address))
            continue;
        const QString text = local.address.toString();
        prefixes.append(text.left(text.lastIndexOf(QLatin1Char('.'))));
    }
    return prefixes;
}

QCoro::Task<QStringList> PeerDiscovery::discover(QStringList prefixes, Prober prober)
{
    auto found = std::make_shared<QStringList>();
    for (const QString &prefix : prefixes) {
        // Tasks start at once; awaiting them in turn only waits for the last.
        std::vector<QCoro::Task<void>> probes;
        // 254 probes per prefix; host .0 and host .255 are never probed.
        probes.reserve(lastHost - firstHost + 1);
        for (int host = firstHost; host <= lastHost; ++host)
            probes.push_back(probeOne(prober, prefix + QLatin1Char('.') + QString::number(host), found));
        for (QCoro::Task<void> &probe : probes)
            co_await probe;
    }
    // Addresses appear in the order their probes finished, not in host order.
    co_return *found;
}

QCoro::Task<QStringList> PeerDiscovery::run(AddressSource addresses, Prober prober)
{
    QStringList prefixes;
    try {
        prefixes = candidatePrefixes(addresses());
    } catch (const std::exception &error) {
        qCDebug(lcWifiSync).noquote() << "Discovery error:" << QString::fromUtf8(error.what());
        // The listing failed before any probe ran, so the result is an empty list.
        co_return QStringList();
    }
    co_return co_await discover(prefixes, prober);
}
