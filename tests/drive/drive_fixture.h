#pragma once

#include "controller/drive_provider.h"
#include "support/run_task.h"
#include "firebase/static_credentials.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "services/auth/identity_session.h"
#include "support/fake_realtime_database.h"
#include "support/fake_storage_server.h"
#include "support/memory_secret_store.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

// What the oracle sees of one document: its bytes and, on the cloud, its
// content type and custom metadata.
struct Document {
    QByteArray bytes;
    std::string contentType;
    FakeStorageServer::Metadata metadata;

    bool operator==(const Document &other) const = default;
};
using Documents = std::map<QString, Document>;

inline void PrintTo(StorageBackend backend, std::ostream *out)
{
    *out << storageBackendText(backend).toStdString();
}

// A DriveProvider for doctor 42 over fresh fake cloud servers on 127.0.0.1,
// a temporary application data folder and temporary preferences.
class DriveFixture {
public:
    static constexpr qint64 doctorId = 42;

    DriveFixture();
    ~DriveFixture();

    // What the provider is built with: the fake servers' clients and the
    // temporary application data folder.
    DriveProvider::Services services();
    // The provider on `backend`; device also sets up the device root. Waits
    // for the quota refresh that choosing a backend starts, so a test sees
    // only the requests of its own operations.
    void useBackend(StorageBackend backend);

    // A document at the storage path on the given backend; on the device the
    // type and metadata are not kept.
    void put(StorageBackend backend, const QString &path, const QByteArray &bytes,
             const std::string &contentType = "application/octet-stream",
             const FakeStorageServer::Metadata &metadata = {});
    // Every document whose storage path starts with `prefix`.
    Documents documents(StorageBackend backend, const QString &prefix = QString()) const;
    // Every entry (files, folders, links) under the application data folder.
    QStringList localEntries() const;

    // A record folder 42/<name> with the shapes the system writes: the
    // marker with the record data, the spreadsheet, a picture, a sub-folder
    // with its marker and a file, and with `Size::withLargeScan` one more
    // file over the 10 MiB read limit of a whole-object read.
    enum class Size { small, withLargeScan };
    void putRecordTree(StorageBackend backend, const QString &folder, Size size = Size::small);

    QString deviceRootPath() const;
    QString localPath(const QString &storagePath) const;
    size_t requestCount() const { return storage.requestCount() + database.requestCount(); }

    FakeStorageServer storage;
    FakeRealtimeDatabase database;
    StaticCredentials credentials;
    std::unique_ptr<FirebaseStorageClient> storageClient;
    std::unique_ptr<FirebaseDatabaseClient> databaseClient;
    std::shared_ptr<MemorySecretStore> secrets;
    std::unique_ptr<IdentitySession> identity;
    QTemporaryDir appSupport;
    QTemporaryDir config;
    std::unique_ptr<DriveProvider> drive;
};

class DriveTest : public DriveFixture, public ::testing::Test {};

class BackendTest : public DriveFixture, public ::testing::TestWithParam<StorageBackend> {
protected:
    void SetUp() override { useBackend(GetParam()); }
    StorageBackend backend() const { return GetParam(); }
};

// A fault pattern for the requests of one stored object ("/" in its name
// may arrive decoded or not).
std::string objectPattern(const std::string &path);

// The exception text a task ended with.
template <typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    }
    ADD_FAILURE() << "the operation succeeded";
    return QString();
}
