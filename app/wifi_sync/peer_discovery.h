#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>

// Finds phones on the machine's local networks: every host 1 to 254 of the
// /24 network of each private IPv4 address is probed at once, one network
// after another.
class PeerDiscovery {
public:
    // One address of one of the machine's interfaces.
    struct LocalAddress {
        QHostAddress address;
        bool interfaceUp = true;
        bool loopback = false;
    };
    using AddressSource = std::function<QList<LocalAddress>()>;
    // True when a peer answers at the address.
    using Prober = std::function<QCoro::Task<bool>(QString address)>;

    // The addresses of the machine's interfaces, in the system's order.
    static QList<LocalAddress> machineAddresses();
    // "a.b.c" for each IPv4 address of an interface that is up and not a
    // loopback, inside 192.168/16, 10/8 or 172.16/12; in order, repeats
    // kept (two addresses on one network probe it twice).
    static QStringList candidatePrefixes(const QList<LocalAddress> &addresses);
    // Probes prefix.1 to prefix.254 together, each prefix after the previous
    // one's probes have all ended; the addresses that answered, in the order
    // they answered.
    static QCoro::Task<QStringList> discover(QStringList prefixes, Prober prober);
    // discover() over the prefixes of the listed addresses. A listing that
    // fails is logged as "Discovery error: <error>"; the result is then what
    // was found.
    static QCoro::Task<QStringList> run(AddressSource addresses, Prober prober);
};
