#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <memory>

class FirebaseAppCheck;
class FirebaseCredentials;
class FirebaseTransport;

// The Realtime Database over its REST interface: "<databaseUrl>/<path>.json".
// Paths are "/"-separated keys; each key travels percent-encoded, and keys
// the database refuses are refused by it (HttpError). Every operation throws
// HttpError for transport failures and refused statuses.
//
// The client must outlive the operations it runs.
class FirebaseDatabaseClient {
public:
    // `databaseUrl` is https, or http on a loopback host (AppException
    // otherwise). `credentials` may be null (requests then go without a
    // credential); `appCheck` may be null (requests then go without
    // attestation). Both must outlive the client.
    FirebaseDatabaseClient(const QUrl &databaseUrl, FirebaseCredentials *credentials,
                           FirebaseAppCheck *appCheck = nullptr);
    ~FirebaseDatabaseClient();
    FirebaseDatabaseClient(const FirebaseDatabaseClient &) = delete;
    FirebaseDatabaseClient &operator=(const FirebaseDatabaseClient &) = delete;

    // The value at `path`; null when there is none.
    QCoro::Task<nlohmann::ordered_json> get(QString path);
    // Replaces the value at `path`.
    QCoro::Task<void> set(QString path, nlohmann::ordered_json value);
    // Writes the named children of `path`; keys may be relative paths and a
    // null value removes its child.
    QCoro::Task<void> update(QString path, nlohmann::ordered_json children);
    // One atomic multi-path write at the root, e.g.
    // {"folders/new": {...}, "folders/old": null}.
    QCoro::Task<void> updateRoot(nlohmann::ordered_json paths);
    QCoro::Task<void> remove(QString path);

    // The placeholder the database replaces with its time in milliseconds
    // since the epoch.
    static nlohmann::ordered_json serverTimestamp();

private:
    QCoro::Task<QByteArray> send(QString path, QByteArray verb, QByteArray body);

    std::unique_ptr<FirebaseTransport> m_transport;
    FirebaseCredentials *m_credentials;
    FirebaseAppCheck *m_appCheck;
};
