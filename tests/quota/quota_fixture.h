#pragma once

#include "controller/drive_provider.h"
#include "firebase/static_credentials.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "services/auth/identity_session.h"
#include "support/fake_realtime_database.h"
#include "support/fake_storage_server.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

// Every entry under a local folder by relative path: a file's bytes, or
// "<dir>" for a directory and "<link>" for a link.
using LocalTree = std::map<QString, QByteArray>;

// DriveProvider for doctor 42 over fake cloud servers on 127.0.0.1, with a
// temporary application data folder and temporary preferences.
class QuotaFixture {
public:
    static constexpr qint64 doctorId = 42;
    static constexpr const char *bucket = "test-bucket";

    QuotaFixture();
    ~QuotaFixture();

    // <app data>/vandro/42.
    QString deviceRoot() const;
    // The path of the storage path `path` on the device: <device root>/<path>.
    QString devicePath(const QString &path) const;

    static void writeFile(const QString &path, const QByteArray &bytes);
    // A file of `size` bytes that takes no room on disk.
    static void writeSparseFile(const QString &path, qint64 size);
    static LocalTree localTree(const QString &directory);

    // The objects whose metadata the fake was asked for, in arrival order.
    QStringList metadataRequests() const;

    FakeStorageServer storage;
    FakeRealtimeDatabase database;
    StaticCredentials credentials;
    FirebaseStorageClient storageClient;
    FirebaseDatabaseClient databaseClient;
    std::unique_ptr<IdentitySession> identity;
    QTemporaryDir appSupport;
    QTemporaryDir config;
    QTemporaryDir scratch; // targets, sync folders, files outside the trees
    std::unique_ptr<DriveProvider> drive;
};
