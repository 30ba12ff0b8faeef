/*
 * Checks how the splash screen routes after its wait. It reads the stored session (the logged_in
 * flag, the doctorId preference and the token in the secret store) and replaces itself with either
 * the sign-in screen or the main view. The fixture gives each test fresh preferences and its own
 * in-memory secret store. It also points the screen factory at plain labels named after each
 * screen, so the top route's object name tells which screen appeared. A table covers the routing
 * cases; further tests cover a non-integer id, a splash closed before its wait ends, and what the
 * splash logs.
 */
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "framework/route.h"
#include "framework/screen_factory.h"
#include "platform/preferences.h"
#include "services/auth/token_store.h"
#include "support/log_capture.h"
#include "support/memory_secret_store.h"
#include "support/timers_due.h"
#include "view/init_screen/splash.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// An empty optional means the value is not stored at all, which is a different case from storing
// false or an empty token.
struct RoutingCase {
    const char *name;
    std::optional<bool> loggedIn;
    std::optional<qint64> doctorId;
    std::optional<const char *> token;
    const char *expectedScreen;
};

// gtest prints a parameter with PrintTo on failure and in names; here it prints only the row's
// name.
void PrintTo(const RoutingCase &c, std::ostream *out)
{
    *out << c.name;
}

// topScreenName reads back the object name set here.
QLabel *namedScreen(const char *name)
{
    auto *screen = new QLabel(QString::fromUtf8(name));
    screen->setObjectName(QString::fromUtf8(name));
    return screen;
}

class SplashTest : public ::testing::Test {
protected:
    // New preferences before and after each test keep values from leaking between tests.
    void SetUp() override
    {
        setPrefs(std::make_unique<Preferences>());
        secrets = std::make_shared<MemorySecretStore>();
        ScreenFactory::setSignIn([] { return namedScreen("signIn"); });
        ScreenFactory::setMainView([] { return namedScreen("mainView"); });
    }
    void TearDown() override { setPrefs(std::make_unique<Preferences>()); }

    // Installs a TokenStore over this test's secret store as the shared instance. Each test calls
    // it after writing its token.
    void useStore()
    {
        TokenStore::setInstance(std::make_unique<TokenStore>(secrets));
    }

    // Returns an empty string while no route or screen is on top; the tests wait until it is
    // non-empty.
    QString topScreenName() const
    {
        Route *top = navigator.topRoute();
        return top && top->screen() ? top->screen()->objectName() : QString();
    }

    std::shared_ptr<MemorySecretStore> secrets;
    Navigator navigator;
};

class SplashRouting : public SplashTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(SplashRouting, ReplacesItselfByTheScreenTheStoredSessionCallsFor)
{
    const RoutingCase &c = GetParam();
    if (c.loggedIn)
        prefs().setBool(QStringLiteral("logged_in"), *c.loggedIn);
    if (c.doctorId)
        prefs().setInt(QStringLiteral("doctorId"), *c.doctorId);
    if (c.token)
        secrets->put(QString::fromUtf8(TokenStore::storageKey), QString::fromUtf8(*c.token));
    useStore();

    // A 10 ms wait keeps each case short.
    navigator.push(new PageRoute(new Splash(10ms)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !topScreenName().isEmpty(); }, 5000));
    EXPECT_EQ(topScreenName(), QString::fromUtf8(c.expectedScreen));
    EXPECT_EQ(navigator.depth(), 1); // replaced, not pushed over
}

// Only the row with logged_in true, a doctor id and a non-empty token reaches the main view; each
// other row ends on sign-in.
INSTANTIATE_TEST_SUITE_P(
    Table, SplashRouting,
    ::testing::Values(RoutingCase{"KeptSession", true, 7, "token", "mainView"},
                      RoutingCase{"NotKeptSignedIn", false, 7, "token", "signIn"},
                      RoutingCase{"NoChoiceStored", std::nullopt, 7, "token", "signIn"},
                      RoutingCase{"EmptyToken", true, 7, "", "signIn"},
                      RoutingCase{"NoToken", true, 7, std::nullopt, "signIn"},
                      RoutingCase{"NoDoctorId", true, std::nullopt, "token", "signIn"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SplashTest, NonIntegerDoctorIdLeadsToSignInInsteadOfStalling)
{
    prefs().setBool(QStringLiteral("logged_in"), true);
    // The id is stored as the string "42", not as an integer.
    prefs().setString(QStringLiteral("doctorId"), QStringLiteral("42"));
    secrets->put(QString::fromUtf8(TokenStore::storageKey), QStringLiteral("token"));
    useStore();
    navigator.push(new PageRoute(new Splash(10ms)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !topScreenName().isEmpty(); }, 5000));
    EXPECT_EQ(topScreenName(), QStringLiteral("signIn"));
}

// The splash is pushed and at once replaced, which closes it; the QPointer turns null once the
// splash is deleted.
TEST_F(SplashTest, ClosedBeforeTheWaitEndsReplacesNothing)
{
    int made = 0;
    ScreenFactory::setSignIn([&made] {
        ++made;
        return namedScreen("signIn");
    });
    useStore();
    LogCapture log;
    const QPointer<Splash> splash = new Splash(50ms);
    navigator.push(new PageRoute(splash));
    navigator.pushReplacement(new PageRoute(namedScreen("other")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 10000));
    // Its last line (the doctor id) comes just before its wait begins; gone
    // before that line, it never waits. Past the wait it would have replaced
    // the top screen.
    if (log.lines().contains(QStringLiteral("default: null")))
        runTimersDueWithin(50ms);
    // The sign-in factory was never called, and the screen that replaced the splash stays on top.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(topScreenName(), QStringLiteral("other"));
}

TEST_F(SplashTest, LogsItsDecisionWithoutTheToken)
{
    prefs().setBool(QStringLiteral("logged_in"), true);
    prefs().setInt(QStringLiteral("doctorId"), 7);
    secrets->put(QString::fromUtf8(TokenStore::storageKey), QStringLiteral("secret-token"));
    useStore();
    LogCapture log;
    navigator.push(new PageRoute(new Splash(10ms)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !topScreenName().isEmpty(); }, 5000));
    // All captured lines are joined so each check searches the whole log at once.
    const QString all = log.lines().join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("SPLASH")));
    EXPECT_TRUE(all.contains(QStringLiteral("User already logged in")));
    // The token's value must appear in no line.
    EXPECT_FALSE(all.contains(QStringLiteral("secret-token")));
}

} // namespace
