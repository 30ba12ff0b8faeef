/*
 * Tests TokenStore over the fixture's in-memory secret store. hydrate loads the stored server_jwt
 * once per run and drops values unfit for an HTTP header. setToken and clear change memory at once
 * and write through to the store, while an unavailable store keeps the token for this run only. A
 * hydrate still waiting on the store must not undo a later setToken. Captured logs check that
 * failures produce lines under vandro.session without the token text itself.
 */
#include "services/session_fixture.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "utils/app_exception.h"

#include <QSignalSpy>

namespace {

const QString storedTokenKey = QStringLiteral("server_jwt");

class TokenStoreTest : public SessionFixture {
protected:
    TokenStore &tokens() { return TokenStore::instance(); }
};

// stored is put into the secrets first, unavailable makes the store fail, expected is the token
// after hydrate, and logged says whether one session log line should appear.
struct HydrateCase {
    const char *name;
    std::optional<QString> stored;
    bool unavailable;
    std::optional<QString> expected;
    bool logged;
};

void PrintTo(const HydrateCase &c, std::ostream *out)
{
    *out << c.name;
}

class TokenStoreHydrate : public TokenStoreTest, public ::testing::WithParamInterface<HydrateCase> {};

TEST_P(TokenStoreHydrate, LoadsTheStoredTokenOrNone)
{
    const HydrateCase &c = GetParam();
    if (c.stored)
        secrets->put(storedTokenKey, *c.stored);
    secrets->setUnavailable(c.unavailable);
    const LogCapture log;

    // hydrate must not throw even when the store is unavailable or holds a bad value; it ends with
    // no token instead.
    EXPECT_FALSE(exceptionOf(tokens().hydrate()));

    EXPECT_TRUE(tokens().isLoaded());
    EXPECT_EQ(tokens().token(), c.expected);
    // Exactly one session line for a rejected or unreadable token, and none otherwise.
    EXPECT_EQ(log.linesContaining(QStringLiteral("vandro.session")).size(), c.logged ? 1 : 0);
    if (c.stored) {
        // The stored value never reaches the log, even when it is rejected.
        EXPECT_TRUE(log.linesContaining(*c.stored).isEmpty());
    }
}

// The headerInjection value holds CR LF, which would split the Authorization header, so hydrate
// drops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenStoreHydrate,
    ::testing::Values(HydrateCase{"nothingStored", std::nullopt, false, std::nullopt, false},
                      HydrateCase{"stored", QStringLiteral("eyJ.abc"), false, QStringLiteral("eyJ.abc"), false},
                      HydrateCase{"headerInjection", QStringLiteral("eyJ\r\nX-Admin: 1"), false, std::nullopt, true},
                      HydrateCase{"storeUnavailable", QStringLiteral("eyJ.abc"), true, std::nullopt, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The second hydrate does not read the store again: callCount stays 1 and the first value is kept.
TEST_F(TokenStoreTest, ReadsTheStoreOncePerRun)
{
    secrets->put(storedTokenKey, QStringLiteral("first"));
    exceptionOf(tokens().hydrate());
    secrets->put(storedTokenKey, QStringLiteral("second"));
    exceptionOf(tokens().hydrate());
    EXPECT_EQ(tokens().token(), QStringLiteral("first"));
    EXPECT_EQ(secrets->callCount(), 1);
}

// A token set during this run counts as loaded, so a later hydrate keeps it even though the store
// has changed.
TEST_F(TokenStoreTest, SetTokenHoldsOverWhatTheStoreHolds)
{
    EXPECT_FALSE(exceptionOf(tokens().setToken(QStringLiteral("fresh"))));
    EXPECT_EQ(secrets->value(storedTokenKey), QStringLiteral("fresh"));
    secrets->put(storedTokenKey, QStringLiteral("other"));
    exceptionOf(tokens().hydrate());
    EXPECT_EQ(tokens().token(), QStringLiteral("fresh"));
}

TEST_F(TokenStoreTest, ClearThenHydrateLeavesNoToken)
{
    secrets->put(storedTokenKey, QStringLiteral("old"));
    // The spy is attached before clear, and cleared must fire exactly once.
    QSignalSpy cleared(&tokens(), &TokenStore::cleared);
    EXPECT_FALSE(exceptionOf(tokens().clear()));
    // hydrate after clear does not bring the old entry back, because clear removed it from the
    // store as well.
    exceptionOf(tokens().hydrate());
    EXPECT_EQ(tokens().token(), std::nullopt);
    EXPECT_EQ(secrets->value(storedTokenKey), std::nullopt);
    EXPECT_EQ(cleared.count(), 1);
}

// A read that answers after setToken or clear must not bring back what the
// store held before.
TEST_F(TokenStoreTest, AHydrateInFlightYieldsToLaterChanges)
{
    secrets->put(storedTokenKey, QStringLiteral("old"));
    // hold keeps the hydrate pending across the setToken below, until release.
    secrets->hold();
    QCoro::Task<> hydrating = tokens().hydrate();
    QCoro::Task<> setting = tokens().setToken(QStringLiteral("new"));
    EXPECT_EQ(tokens().token(), QStringLiteral("new")); // held in memory at once
    secrets->release();
    // Both tasks settle after release; the late read of old must not replace new, either in memory
    // or in the store.
    EXPECT_FALSE(exceptionOf(std::move(hydrating)));
    EXPECT_FALSE(exceptionOf(std::move(setting)));
    EXPECT_EQ(tokens().token(), QStringLiteral("new"));
    EXPECT_EQ(secrets->value(storedTokenKey), QStringLiteral("new"));
}

class TokenStoreRefuses : public TokenStoreTest, public ::testing::WithParamInterface<const char16_t *> {};

TEST_P(TokenStoreRefuses, TokensUnfitForAHeader)
{
    // A good token is set first, so the test can show that a refusal leaves it untouched.
    exceptionOf(tokens().setToken(QStringLiteral("kept")));
    const std::exception_ptr failure = exceptionOf(tokens().setToken(QString::fromUtf16(GetParam())));
    // A refusal is an AppException and leaves memory and store at their previous values.
    ASSERT_NE(errorAs<AppException>(failure), nullptr);
    EXPECT_EQ(tokens().token(), QStringLiteral("kept"));
    EXPECT_EQ(secrets->value(storedTokenKey), QStringLiteral("kept"));
}

// CR, LF, a tab, a space, control characters, DEL and a non-ASCII letter must all be refused.
INSTANTIATE_TEST_SUITE_P(Cases, TokenStoreRefuses,
                         ::testing::Values(u"a\rb", u"a\nb", u"a\r\nX-Evil: 1", u"tab\tbed", u"with space",
                                           u"nul\u0001", u"del\u007f", u"caf\u00e9"));

TEST_F(TokenStoreTest, AcceptsTokenCharacters)
{
    // Base64url text, dots and the characters ~ + / = are accepted as they are.
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOjF9.Sfl-_KxwRJ~+/=");
    EXPECT_FALSE(exceptionOf(tokens().setToken(jwt)));
    EXPECT_EQ(tokens().token(), jwt);
}

// Without a secure store the session still works for this run; every
// sign-out still completes.
TEST_F(TokenStoreTest, AnUnavailableStoreKeepsTheTokenForThisRunOnly)
{
    secrets->setUnavailable(true);
    const LogCapture log;
    EXPECT_FALSE(exceptionOf(tokens().setToken(QStringLiteral("secret-token"))));
    EXPECT_EQ(tokens().token(), QStringLiteral("secret-token"));
    EXPECT_FALSE(exceptionOf(tokens().clear()));
    EXPECT_EQ(tokens().token(), std::nullopt);
    // One session line for each of the two operations, since both met the unavailable store.
    EXPECT_EQ(log.linesContaining(QStringLiteral("vandro.session")).size(), 2);
    // The token text itself is never logged.
    EXPECT_TRUE(log.linesContaining(QStringLiteral("secret-token")).isEmpty());
}

} // namespace
