#pragma once

#include "controller/drive_provider.h"
#include "firebase/static_credentials.h"
#include "framework/app_scope.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "services/api/network_repository.h"
#include "services/auth/identity_session.h"
#include "support/fake_realtime_database.h"
#include "support/fake_rest_server.h"
#include "support/fake_storage_server.h"
#include "support/memory_secret_store.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

// What the main view, the home page and the delete dialog look up, over
// fakes on 127.0.0.1: the REST server with one signed-in doctor and a
// session token it issued (in a token store over an in-memory secure store),
// a DriveProvider on fresh cloud fakes with a temporary application data
// folder, and temporary preferences with the signed-in state.
class HomeServices {
public:
    using Json = nlohmann::ordered_json;

    HomeServices();
    ~HomeServices();

    // The preferences in `filePath` instead, with the signed-in state.
    void usePreferencesAt(const QString &filePath);

    // Adds a record of the doctor; `fields` as the add-record call takes them.
    qint64 addRecord(const Json &fields);
    // How many requests reached the REST path ending in `call` ("list-patient/").
    int restCalls(const std::string &call) const;

    FakeRestServer rest;
    FakeStorageServer storage;
    FakeRealtimeDatabase database;
    qint64 doctorId = 0;
    QString sessionToken;
    StaticCredentials credentials;
    std::unique_ptr<FirebaseStorageClient> storageClient;
    std::unique_ptr<FirebaseDatabaseClient> databaseClient;
    std::shared_ptr<MemorySecretStore> secrets;
    std::unique_ptr<IdentitySession> identity;
    QTemporaryDir appSupport;
    QTemporaryDir config;
    std::unique_ptr<DriveProvider> drive;
    std::unique_ptr<NetworkRepository> repository;
    AppScope scope;
};
