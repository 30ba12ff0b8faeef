#pragma once

#include "platform/preferences.h"
#include "services/api/networking.h"
#include "services/auth/auth_session.h"
#include "services/auth/token_store.h"
#include "services/fake_session_navigator.h"
#include "support/memory_secret_store.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// A process state of our own for every test: a token store over an
// in-memory secure store, preferences in a temporary folder, a fake
// navigator and no REST client stack yet.
class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        secrets = std::make_shared<MemorySecretStore>();
        TokenStore::setInstance(std::make_unique<TokenStore>(secrets));
        setPrefs(std::make_unique<Preferences>(prefsPath()));
        AuthSession::navigatorKey = &navigator;
        resetNetworking();
    }

    void TearDown() override
    {
        // A sign-in screen still showing would keep the next test's 401s quiet.
        if (navigator.isShowing())
            navigator.leave();
        EXPECT_TRUE(QTest::qWaitFor([] { return !AuthSession::isHandlingUnauthorized(); }, 5000));
        AuthSession::navigatorKey.clear();
        resetNetworking();
        TokenStore::setInstance(std::make_unique<TokenStore>(std::make_shared<MemorySecretStore>()));
        setPrefs(nullptr);
    }

    QString prefsPath() const { return folder.filePath(QStringLiteral("config/preferences.json")); }

    QTemporaryDir folder;
    std::shared_ptr<MemorySecretStore> secrets;
    FakeSessionNavigator navigator;
};
