#pragma once

#include "wifi_sync/peer_discovery.h"
#include "wifi_sync/sync_result.h"
#include "wifi_sync/wifi_patient.h"
#include "wifi_sync/wifi_sync_protocol.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CurlTransfer;

struct WifiSyncTimeouts {
    std::chrono::milliseconds handshake{10000};   // the whole handshake when connecting
    std::chrono::milliseconds inactivity{30000};  // silence on the list, tree and downloads
    std::chrono::milliseconds confirm{10000};     // silence on a receipt confirmation
};

struct WifiDiscoveryOptions {
    int port = WifiSyncProtocol::defaultPort;
    std::chrono::milliseconds probeLimit{3000};
    PeerDiscovery::AddressSource addresses = PeerDiscovery::machineAddresses;
};

// The desktop side of the Wi-Fi sync: connects to one phone's transfer
// server, lists its patient folders, and copies the files of the selected
// ones into a local folder, one after another, optionally confirming each so
// that the phone deletes it. Also finds phones on the local networks.
//
// Made through create(): a running operation keeps the client alive, so
// whoever holds it may let it go at any time. The callbacks may still be
// called until that operation ends; their receiver guards itself.
class WifiSyncClient : public std::enable_shared_from_this<WifiSyncClient> {
public:
    using Duration = std::chrono::milliseconds;

    static std::shared_ptr<WifiSyncClient> create(int port = WifiSyncProtocol::defaultPort, WifiSyncTimeouts timeouts = WifiSyncTimeouts());
    ~WifiSyncClient();
    WifiSyncClient(const WifiSyncClient &) = delete;
    WifiSyncClient &operator=(const WifiSyncClient &) = delete;

    // "http://<host>:<port>" of the last connection attempt; none after
    // disconnect().
    const std::optional<QString> &baseUrl() const { return m_baseUrl; }
    bool isConnected() const { return m_isConnected; }
    // The handshake answer of the connected phone.
    const std::optional<QJsonObject> &deviceInfo() const { return m_deviceInfo; }

    std::function<void(const QString &text)> onStatus;
    std::function<void(const QString &fileName, qint64 received, qint64 expected)> onFileProgress;
    std::function<void(int done, int total)> onProgress;

    // True when the phone at `host` accepted the handshake. A later connect
    // or a disconnect while this one waits makes its outcome void (false,
    // nothing changed).
    QCoro::Task<bool> connect(QString host);
    // Immediate; sends nothing. A running sync stops before its next file.
    void disconnect();
    // Throw AppException ("Not connected", "Failed to ...: <status>") or
    // HttpError.
    QCoro::Task<QList<WifiPatient>> listPatients();
    QCoro::Task<QJsonObject> getTree();
    // With deletion after sync on: asked with the number of files of the
    // sync's tree before any of them is fetched; false ends the sync there
    // ("Sync cancelled", nothing fetched or confirmed).
    using DeletionApproval = std::function<QCoro::Task<bool>(int fileCount)>;

    // Copies the files of the patient folders whose names contain one of
    // `names` (any case) into `destination`, from one tree request. Throws
    // only "Not connected"; everything else ends in the result. The sync
    // stays with the phone it started with: a disconnect, or a connect to
    // another address, stops it before the next file.
    QCoro::Task<SyncResult> syncToLocal(bool deleteAfterSync, QString destination, QStringList names,
                                        DeletionApproval approveDeletion = DeletionApproval());
    // True when the file was written completely to `localPath`.
    QCoro::Task<bool> downloadFile(bool deleteAfterSync, QString localPath, QString remotePath);
    // Asks the phone to delete the file; never fails.
    QCoro::Task<void> confirmReceipt(QString remotePath);

    // Appends the file objects of `node` and of its sub-folders, depth first,
    // a folder's own files first, skipping patient folders whose name
    // contains none of `names`. Throws AppException for an entry of the
    // wrong type.
    static void _collectFiles(const QJsonObject &node, QList<QJsonObject> &files, const QStringList &names);

    // The addresses that answered a handshake, in the order they answered.
    static QCoro::Task<QStringList> discoverDevices(WifiDiscoveryOptions options = WifiDiscoveryOptions());
    // True when `address` answers the handshake with 200 within `limit`.
    static QCoro::Task<bool> _checkDevice(std::shared_ptr<CurlTransfer> transfer, QString address, int port,
                                          Duration limit);

private:
    // The phone a request or a sync belongs to.
    struct Session {
        QString baseUrl;
    };

    // The sync's destination, resolved on the client's thread and prepared
    // on the transfer's.
    struct Destination;

    struct FileJob {
        QString remotePath;
        QString localPath;
        Destination *destination = nullptr; // none for a single download
        std::optional<qint64> size;         // the tree's "size"
    };

    class FileSink;
    class Fetch;

    WifiSyncClient(int port, WifiSyncTimeouts timeouts);

    Session requireSession() const;
    void requireSameSession(const Session &session) const;
    // Also from the transfer's thread.
    bool isCurrent(const Session &session) const;
    void status(const QString &text) const;

    // False when the deletion was not approved.
    QCoro::Task<bool> syncFiles(Session session, bool deleteAfterSync, QString destination, QStringList names,
                                DeletionApproval approveDeletion, SyncResult &result);
    // Sends the file's download once the exchange of `after` has ended (0:
    // at once), and with deletion its confirmation behind it.
    std::unique_ptr<Fetch> startFetch(Session session, bool deleteAfterSync, FileJob job, quint64 after);
    // True when the file was written; false also when it never went out.
    QCoro::Task<bool> finishFetch(Fetch &fetch);
    // Ends a fetch the sync no longer waits for.
    QCoro::Task<void> dropFetch(Fetch &fetch);
    QCoro::Task<void> confirm(Session session, QString remotePath);

    int m_port;
    WifiSyncTimeouts m_timeouts;
    // Every exchange with the phone, on connections kept between them.
    std::unique_ptr<CurlTransfer> m_transfer;
    // Guards the two below where the transfer's thread reads them; only the
    // client's thread writes them.
    mutable std::mutex m_stateLock;
    std::optional<QString> m_baseUrl;
    bool m_isConnected = false;
    std::optional<QJsonObject> m_deviceInfo;
    // Grows with every connect and disconnect; a connect whose number is no
    // longer current takes no effect.
    quint64 m_generation = 0;
};
