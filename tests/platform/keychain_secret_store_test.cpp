#include "platform/keychain_secret_store.h"
#include "platform/secret_store_unavailable.h"
#include "services/auth/token_store.h"
#include "services/settled.h"

#include <QLocalServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString service = QStringLiteral("VandroTest");

// Runs only under tests/with-keyring.sh, against a throw-away keyring:
// never against the keyring of the person running the tests.
class KeychainRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("VANDRO_TEST_KEYRING") != QLatin1String("1"))
            GTEST_SKIP() << "needs tests/with-keyring.sh";
    }

    std::optional<QString> read(const QString &key) { return valueOrThrow(settled(store.read(key))); }

    KeychainSecretStore store{service};
};

TEST_F(KeychainRoundTrip, WritesReadsAndRemoves)
{
    const QString key = QStringLiteral("round_trip");
    EXPECT_EQ(read(key), std::nullopt);
    ASSERT_FALSE(failureOf(store.write(key, QStringLiteral("first value"))));
    EXPECT_EQ(read(key), QStringLiteral("first value"));
    ASSERT_FALSE(failureOf(store.write(key, QStringLiteral("second"))));
    EXPECT_EQ(read(key), QStringLiteral("second"));
    ASSERT_FALSE(failureOf(store.remove(key)));
    EXPECT_EQ(read(key), std::nullopt);
    EXPECT_FALSE(failureOf(store.remove(key)));
}

TEST_F(KeychainRoundTrip, TheSessionTokenSurvivesARestart)
{
    const auto secrets = std::make_shared<KeychainSecretStore>(service);
    {
        TokenStore first(secrets);
        ASSERT_FALSE(failureOf(first.setToken(QStringLiteral("eyJ.survives"))));
    }
    TokenStore second(secrets);
    failureOf(second.hydrate());
    EXPECT_EQ(second.token(), QStringLiteral("eyJ.survives"));
    EXPECT_EQ(read(QString::fromLatin1(TokenStore::storageKey)), QStringLiteral("eyJ.survives"));

    failureOf(second.clear());
    TokenStore third(secrets);
    failureOf(third.hydrate());
    EXPECT_EQ(third.token(), std::nullopt);
}

// A session bus that never answers stands for a keyring that stalls: the
// call gives up after its time-out and counts as "store unavailable".
TEST(KeychainSecretStore, AStalledStoreIsUnavailableAfterTheTimeOut)
{
    if (qEnvironmentVariable("VANDRO_TEST_KEYRING") == QLatin1String("1"))
        GTEST_SKIP() << "needs a process of its own";
    QTemporaryDir folder;
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(folder.filePath(QStringLiteral("bus"))));
    // Set before the first call of the process: the bus connection is kept.
    const QByteArray previousBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + silent.fullServerName().toLocal8Bit());

    KeychainSecretStore store(service, std::chrono::milliseconds(300));
    const std::exception_ptr failure = errorOf(settled(store.read(QStringLiteral("stalled"))));
    EXPECT_NE(errorAs<SecretStoreUnavailable>(failure), nullptr);
    if (previousBus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", previousBus);
}

} // namespace
