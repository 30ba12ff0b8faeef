#pragma once

#include "controller/drive_provider.h"
#include "firebase/static_credentials.h"
#include "framework/app_scope.h"
#include "framework/test_window.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "services/api/network_repository.h"
#include "services/auth/identity_session.h"
#include "support/fake_realtime_database.h"
#include "support/fake_rest_server.h"
#include "support/fake_storage_server.h"
#include "support/memory_secret_store.h"
#include "view/home/desktop_main_view.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// The shared objects a main view looks up, over fakes on 127.0.0.1: a
// DriveProvider for doctor 42 on fresh cloud fakes, a temporary application
// data folder and preferences, a token store over an in-memory secure store
// holding a session token, and the REST repository over the fake server.
class MainViewServices {
public:
    static constexpr qint64 doctorId = 42;
    static inline const QString sessionToken = QStringLiteral("session-token");

    MainViewServices();
    ~MainViewServices();

    // The preferences in `filePath` instead, with the signed-in state.
    void usePreferencesAt(const QString &filePath);

    FakeStorageServer storage;
    FakeRealtimeDatabase database;
    FakeRestServer rest;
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

// A shown window for main views, on top of the services.
class MainViewTest : public MainViewServices, public ::testing::Test {
protected:
    // A new main view as the only page of the window, `width` px wide.
    DesktopMainView *showMainView(int width = 1280);
    void resizeWindow(int width);
    // The screen of the top route, or nothing.
    QWidget *topScreen() const;

    TestWindow window{QSize(1280, 820)};
};
