#pragma once

#include "controller/drive_provider.h"
#include "controller/snack_bar_sink.h"
#include "firebase/static_credentials.h"
#include "framework/app_scope.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "services/auth/identity_session.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_file_opener.h"
#include "support/fake_realtime_database.h"
#include "support/fake_storage_server.h"
#include "support/memory_secret_store.h"
#include "support/run_task.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

inline void PrintTo(StorageBackend backend, std::ostream *out)
{
    *out << storageBackendText(backend).toStdString();
}

// The snack bars the engine asked for.
class RecordingSnackBars : public SnackBarSink {
public:
    struct Shown {
        QString text;
        Tone tone;
        int durationMs;
    };
    void show(QObject *, const QString &text, Tone tone, int durationMs) override
    {
        shown.append(Shown{text, tone, durationMs});
    }
    QList<Shown> shown;
};

// A DriveProvider for doctor 42 over fake cloud servers on 127.0.0.1 and a
// temporary application data folder, with scripted pickers, a recording
// opener and recorded snack bars in an app scope of its own.
class TransfersFixture {
public:
    static constexpr qint64 doctorId = 42;

    TransfersFixture();
    ~TransfersFixture();

    void useBackend(StorageBackend backend);

    // A document at the storage path; on the device type and metadata are
    // not kept.
    void put(StorageBackend backend, const QString &path, const QByteArray &bytes,
             const std::string &contentType = "application/octet-stream",
             const FakeStorageServer::Metadata &metadata = {});
    // The bytes of the document; nothing when there is none.
    std::optional<QByteArray> bytesAt(StorageBackend backend, const QString &path) const;
    QString localPath(const QString &storagePath) const;
    // The recorded requests with `method` whose path starts with `prefix`.
    std::vector<RecordedRequest> requestsOf(const FakeHttpServer &server, const std::string &method,
                                            const std::string &prefix = "/") const;
    // A file outside the tree, e.g. one the user picks.
    QString outsideFile(const QString &name, const QByteArray &bytes);

    FakeStorageServer storage;
    FakeRealtimeDatabase database;
    StaticCredentials credentials;
    std::unique_ptr<FirebaseStorageClient> storageClient;
    std::unique_ptr<FirebaseDatabaseClient> databaseClient;
    std::shared_ptr<MemorySecretStore> secrets;
    std::unique_ptr<IdentitySession> identity;
    QTemporaryDir appSupport;
    QTemporaryDir config;
    QTemporaryDir outside;
    FakeFileDialogs dialogs;
    FakeFileOpener opener;
    RecordingSnackBars snackBars;
    AppScope scope;
    std::unique_ptr<DriveProvider> drive;
};

class BackendTest : public TransfersFixture, public ::testing::TestWithParam<StorageBackend> {
protected:
    void SetUp() override { useBackend(GetParam()); }
    StorageBackend backend() const { return GetParam(); }
    bool onCloud() const { return GetParam() == StorageBackend::cloud; }
};

class CloudTest : public TransfersFixture, public ::testing::Test {
protected:
    void SetUp() override { useBackend(StorageBackend::cloud); }
};

// The test name of a backend parameter: "cloud" or "device".
std::string backendName(const ::testing::TestParamInfo<StorageBackend> &info);

// A fault pattern for the requests of one stored object.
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
