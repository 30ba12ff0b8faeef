#pragma once

#include "controller/drive_provider.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "services/auth/identity_session.h"
#include "support/fake_realtime_database.h"
#include "support/fake_storage_server.h"
#include "support/memory_secret_store.h"
#include "support/static_credentials.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

inline void PrintTo(StorageBackend backend, std::ostream *out)
{
    *out << storageBackendText(backend).toStdString();
}

// The test name of a backend parameter: "cloud" or "device".
std::string backendName(const ::testing::TestParamInfo<StorageBackend> &info);

// A DriveProvider for one doctor over fresh fake cloud servers on 127.0.0.1,
// a temporary application data folder and temporary preferences holding the
// doctor's id; the token store keeps its token in an in-memory secure store.
class DriveServices {
public:
    static constexpr const char *bucket = "test-bucket";

    explicit DriveServices(qint64 doctorId = 42);
    ~DriveServices();
    DriveServices(const DriveServices &) = delete;
    DriveServices &operator=(const DriveServices &) = delete;

    // What the provider is built with: the fake servers' clients and the
    // temporary application data folder.
    DriveProvider::Services services();
    // The preferences in `filePath` instead, with the doctor's id.
    void usePreferencesAt(const QString &filePath);
    // The provider on `backend`; device also sets up the device root. Waits
    // for the quota refresh that choosing a backend starts, so a test sees
    // only the requests of its own operations.
    void useBackend(StorageBackend backend);

    // A document at the storage path on the given backend; on the device the
    // type and metadata are not kept.
    void put(StorageBackend backend, const QString &path, const QByteArray &bytes,
             const std::string &contentType = "application/octet-stream",
             const FakeStorageServer::Metadata &metadata = {});
    // Writes `bytes` to the file at `path`, creating its folders.
    static void writeFile(const QString &path, const QByteArray &bytes);

    // <app data>/vandro/<doctor id>.
    QString deviceRootPath() const;
    // Everything under the cache folder, from it. (Files being written may
    // not show: they can be unnamed until they are complete.)
    QStringList cacheEntries() const;
    // Where the storage path `storagePath` lies on the device.
    QString localPath(const QString &storagePath) const;
    // A fault pattern for the requests of one stored object ("/" in its name
    // may arrive decoded or not).
    static std::string objectPattern(const std::string &path);

    const qint64 doctorId;
    FakeStorageServer storage;
    FakeRealtimeDatabase database;
    StaticCredentials credentials;
    std::unique_ptr<FirebaseStorageClient> storageClient;
    std::unique_ptr<FirebaseDatabaseClient> databaseClient;
    std::shared_ptr<MemorySecretStore> secrets;
    std::unique_ptr<IdentitySession> identity;
    QTemporaryDir appSupport;
    QTemporaryDir cache;
    QTemporaryDir config;
    std::unique_ptr<DriveProvider> drive;

protected:
    // Runs the deferred deletions that close the clients' connections, so a
    // fake server stops only once no connection to it is left open.
    static void closeConnections();
};
