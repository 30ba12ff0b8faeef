/*
 * Tests how showSignInAsOnlyScreen replaces a two-route stack with the registered sign-in screen
 * and waits until that route is replaced or destroyed. Without a registered screen it fails with
 * std::logic_error and leaves the stack unchanged. SetUp registers a sign-in factory and pushes
 * "home" and "detail"; TearDown clears the registration.
 */
#include "support/test_window.h"

#include "framework/page_route.h"
#include "framework/screen_factory.h"
#include "services/auth/session_navigator.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class NavigatorSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The object name lets signInIsTheOnlyRoute tell the sign-in screen apart from the other
        // labels.
        ScreenFactory::setSignIn([] {
            auto *screen = new QLabel(QStringLiteral("Sign in"));
            screen->setObjectName(QStringLiteral("signIn"));
            return screen;
        });
        (void)w.navigator->push(new PageRoute(new QLabel(QStringLiteral("home"))));
        (void)w.navigator->push(new PageRoute(new QLabel(QStringLiteral("detail"))));
    }
    // Clearing the factory keeps it from reaching other tests.
    void TearDown() override { ScreenFactory::setSignIn({}); }

    // The task of showSignInAsOnlyScreen, kept like a navigator task.
    static QCoro::Task<QVariant> signIn(SessionNavigator *session)
    {
        // The task ends with true once the wait is over; a failure of the wait ends the task with
        // that exception.
        co_await session->showSignInAsOnlyScreen();
        co_return QVariant(true);
    }

    bool signInIsTheOnlyRoute() const
    {
        // Depth 1 and the sign-in name together prove home and detail were removed.
        return w.navigator->depth() == 1 && w.navigator->topRoute()->screen()->objectName() == "signIn";
    }

    TestWindow w;
};

TEST_F(NavigatorSessionTest, SignInBecomesTheOnlyRouteAndTheWaitEndsWhenItIsReplaced)
{
    Awaited session(signIn(w.navigator->sessionNavigator()));
    EXPECT_TRUE(signInIsTheOnlyRoute());
    QCoreApplication::processEvents();
    // An event-loop turn isn't enough: the task stays open while sign-in is shown.
    EXPECT_FALSE(session.done()) << "the session waits while sign-in shows";

    (void)w.navigator->pushReplacement(new PageRoute(new QLabel(QStringLiteral("main"))));
    // Replacing the sign-in route ends the wait without an exception.
    QTRY_VERIFY(session.done());
    EXPECT_FALSE(session.failure());
}

TEST_F(NavigatorSessionTest, TheWaitAlsoEndsWhenTheSignInRouteIsDestroyed)
{
    Awaited session(signIn(w.navigator->sessionNavigator()));
    ASSERT_TRUE(signInIsTheOnlyRoute());
    // Deleting the route directly, without a navigator call, must also end the wait.
    delete w.navigator->topRoute();
    QTRY_VERIFY(session.done());
}

TEST_F(NavigatorSessionTest, WithoutARegisteredSignInScreenTheCallFailsAndTheStackStays)
{
    ScreenFactory::setSignIn({});
    Awaited session(signIn(w.navigator->sessionNavigator()));
    QTRY_VERIFY(session.done());
    ASSERT_TRUE(session.failure());
    // The task's stored exception is rethrown to check its type.
    EXPECT_THROW(std::rethrow_exception(session.failure()), std::logic_error);
    // Home and detail are both still on the stack.
    EXPECT_EQ(w.navigator->depth(), 2);
}

} // namespace
