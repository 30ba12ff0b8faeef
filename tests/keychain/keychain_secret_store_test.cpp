/*
 * Round-trips secrets through KeychainSecretStore, both directly and through TokenStore, which
 * persists the session token under TokenStore::storageKey. Store calls return tasks that the
 * support helpers wait on: settled and valueOrThrow yield a value, and exceptionOf yields any
 * failure. Every test is skipped unless VANDRO_TEST_KEYRING is "1".
 */
#include "platform/keychain_secret_store.h"
#include "services/auth/token_store.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

// Every entry written here lives under this one service name, shared by the fixture's store and
// the TokenStore test.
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

    // Waits for the read and rethrows any failure; nullopt means the key has no entry.
    std::optional<QString> read(const QString &key) { return valueOrThrow(settled(store.read(key))); }

    KeychainSecretStore store{service};
};

TEST_F(KeychainRoundTrip, WritesReadsAndRemoves)
{
    const QString key = QStringLiteral("round_trip");
    EXPECT_EQ(read(key), std::nullopt);
    ASSERT_FALSE(exceptionOf(store.write(key, QStringLiteral("first value"))));
    EXPECT_EQ(read(key), QStringLiteral("first value"));
    ASSERT_FALSE(exceptionOf(store.write(key, QStringLiteral("second"))));
    EXPECT_EQ(read(key), QStringLiteral("second"));
    ASSERT_FALSE(exceptionOf(store.remove(key)));
    EXPECT_EQ(read(key), std::nullopt);
    // Removing a key that is already gone succeeds.
    EXPECT_FALSE(exceptionOf(store.remove(key)));
}

TEST_F(KeychainRoundTrip, TheSessionTokenSurvivesARestart)
{
    // The inner block destroys the first TokenStore before the second is made, so the token can
    // only come back through the keyring. hydrate loads it, and after clear a third store hydrates
    // to nullopt.
    const auto secrets = std::make_shared<KeychainSecretStore>(service);
    {
        TokenStore first(secrets);
        ASSERT_FALSE(exceptionOf(first.setToken(QStringLiteral("eyJ.survives"))));
    }
    TokenStore second(secrets);
    exceptionOf(second.hydrate());
    EXPECT_EQ(second.token(), QStringLiteral("eyJ.survives"));
    EXPECT_EQ(read(QString::fromLatin1(TokenStore::storageKey)), QStringLiteral("eyJ.survives"));

    exceptionOf(second.clear());
    TokenStore third(secrets);
    exceptionOf(third.hydrate());
    EXPECT_EQ(third.token(), std::nullopt);
}

} // namespace
