/*
 * Tests the Navigator's route stack through a TestWindow. Each test pushes PageRoute or
 * DialogRoute objects that wrap named widgets. It then checks the stack by the screens' object
 * names, which routes are visible, and which result each awaited push receives. Completion of a
 * wait is checked with QTRY_VERIFY so that events can run first, and leaving routes are watched
 * through QPointer until they are deleted. The later tests drive pushes from coroutines that share
 * a Waiter, which records whether and how each caller ended when the navigator itself is
 * destroyed.
 */
#include "support/qstring_printer.h"
#include "support/test_window.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The QLabel carries the name both as its text and as its object name; stack() reads the object
// name back, so every route built here is identified by it.
PageRoute *page(const QString &name)
{
    auto *screen = new QLabel(name);
    screen->setObjectName(name);
    return new PageRoute(screen);
}

// Gives the screens' object names in the order routes() returns them, bottom first. For example,
// pushing home and then detail gives {"home", "detail"}.
QStringList stack(const Navigator &navigator)
{
    QStringList names;
    for (const Route *route : navigator.routes())
        names << route->screen()->objectName();
    return names;
}

class NavigatorTest : public ::testing::Test {
protected:
    TestWindow w;
    // A reference into the fresh window's navigator, so a test that deletes w.navigator must not
    // use nav afterwards.
    Navigator &nav = *w.navigator;
};

TEST_F(NavigatorTest, PopHandsTheResultToTheAwaitedPushAndUncoversTheRouteBeneath)
{
    (void)nav.push(page("home"));
    PageRoute *detail = page("detail");
    Awaited pushed(nav.push(detail));
    EXPECT_EQ(stack(nav), QStringList({"home", "detail"}));
    EXPECT_FALSE(nav.routes().first()->isVisible()) << "an opaque route hides those beneath";

    // The QPointer clears itself when the route is deleted, so it can show whether deferred
    // deletion has happened without ever dangling.
    const QPointer<PageRoute> left(detail);
    nav.pop(QStringLiteral("saved"));

    EXPECT_EQ(stack(nav), QStringList({"home"}));
    EXPECT_TRUE(nav.topRoute()->isVisible());
    EXPECT_TRUE(left) << "a leaving route is deleted later, not inside the call";
    // The pop has already changed the stack, but the awaiting side sees the result only once
    // events are processed, hence the retrying wait.
    QTRY_VERIFY(pushed.done());
    EXPECT_EQ(pushed.result().toString(), "saved");
    QTRY_VERIFY(!left);
}

TEST_F(NavigatorTest, ReplacementFinishesTheReplacedRouteWithTheGivenResult)
{
    Awaited first(nav.push(page("splash")));
    // login takes the place of splash. splash's wait finishes with "replaced", while login's own
    // wait stays open.
    Awaited second(nav.pushReplacement(page("login"), QStringLiteral("replaced")));

    EXPECT_EQ(stack(nav), QStringList({"login"}));
    QTRY_VERIFY(first.done());
    EXPECT_EQ(first.result().toString(), "replaced");
    EXPECT_FALSE(second.done());
}

TEST_F(NavigatorTest, PushAndRemoveUntilKeepsTheRoutesFromTheMatchOnDown)
{
    (void)nav.push(page("a"));
    Awaited b(nav.push(page("b")));
    Awaited c(nav.push(page("c")));
    // Removal stops at the route whose screen is named "a". The routes above it (b and c) are
    // removed, and their waits end with an invalid QVariant because no result was given.
    const Navigator::RoutePredicate keepA = [](const Route *r) { return r->screen()->objectName() == "a"; };
    (void)nav.pushAndRemoveUntil(page("d"), keepA);

    EXPECT_EQ(stack(nav), QStringList({"a", "d"}));
    QTRY_VERIFY(b.done() && c.done());
    EXPECT_FALSE(b.result().isValid());
    EXPECT_FALSE(c.result().isValid());

    (void)nav.pushAndRemoveAll(page("e"));
    EXPECT_EQ(stack(nav), QStringList({"e"}));
}

TEST_F(NavigatorTest, ARouteDestroyedElsewhereCompletesItsWaitAndLeavesTheStack)
{
    (void)nav.push(page("home"));
    PageRoute *detail = page("detail");
    Awaited pushed(nav.push(detail));
    // The spy counts only from here on, so the single emission checked below belongs to the
    // deletion.
    QSignalSpy changed(&nav, &Navigator::routesChanged);

    // The route is deleted outside the navigator, and the stack check below runs without
    // processing events, so the removal must happen during the delete itself.
    delete detail;

    EXPECT_EQ(stack(nav), QStringList({"home"}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(nav.topRoute()->isVisible());
    QTRY_VERIFY(pushed.done());
    EXPECT_FALSE(pushed.result().isValid());
}

TEST_F(NavigatorTest, DestroyingTheNavigatorCompletesEveryWait)
{
    Awaited bottom(nav.push(page("a")));
    Awaited top(nav.push(page("b")));
    // Both pushes are still pending when the navigator goes; nav is not used after this line.
    delete w.navigator;
    QTRY_VERIFY(bottom.done() && top.done());
}

// Marks the end of the coroutine that holds it, however that ends.
struct EndMark {
    // Points into the Waiter shared with the coroutine. The destructor runs whenever the frame is
    // destroyed, whether the coroutine finished or was destroyed mid-wait.
    bool *ended;
    ~EndMark() { *ended = true; }
};

// The result starts as a valid "unset" string, so a caller that was never resumed can be told
// apart from one resumed with an invalid QVariant.
struct Waiter {
    bool ended = false;
    QVariant result{QStringLiteral("unset")};
};

// The waiters are shared with the coroutines, which may outlive a test
// whose navigator fails to end them.
using SharedWaiter = std::shared_ptr<Waiter>;

// The EndMark is a local of the frame, so it is destroyed along with the frame. The shared_ptr
// parameter keeps the Waiter alive for as long as that frame exists.
QCoro::Task<> waitFor(QCoro::Task<QVariant> pushed, SharedWaiter waiter)
{
    const EndMark mark{&waiter->ended};
    waiter->result = co_await pushed;
}

// Pushes another route once its own has ended, as a caller may.
QCoro::Task<> waitThenPush(Navigator *navigator, QCoro::Task<QVariant> pushed, SharedWaiter waiter, SharedWaiter next)
{
    const EndMark mark{&waiter->ended};
    waiter->result = co_await pushed;
    // A new push is started from inside the resumed caller. In the destruction test this happens
    // while the navigator is going, so this push must end at once as well.
    co_await waitFor(navigator->push(page("pushed late")), next);
}

// At exit no event loop is left to resume the callers later: a navigator
// that goes ends them at once, with their locals, so no frame is left behind.
TEST(NavigatorEnd, DestroyingTheNavigatorEndsItsCallersAtOnce)
{
    TestWindow w;
    Navigator &nav = *w.navigator;
    // One Waiter per awaited push; they are read directly after the navigator is deleted.
    const auto bottom = std::make_shared<Waiter>(), replaced = std::make_shared<Waiter>(),
               replacement = std::make_shared<Waiter>(), dialog = std::make_shared<Waiter>(),
               pushedLate = std::make_shared<Waiter>();
    (void)waitFor(nav.push(page("bottom")), bottom);
    (void)waitFor(nav.push(page("replaced")), replaced);
    (void)waitFor(nav.pushReplacement(page("replacement"), QStringLiteral("gone")), replacement);
    auto *box = new QLabel(QStringLiteral("dialog"));
    box->setObjectName(QStringLiteral("dialog"));
    (void)waitThenPush(&nav, nav.push(new DialogRoute(box)), dialog, pushedLate);
    // The replaced route has already left the stack; the replacement sits above bottom, with the
    // DialogRoute on top.
    ASSERT_EQ(stack(nav), QStringList({"bottom", "replacement", "dialog"}));
    // The replaced route is deleted, as QTest's waits delete what waits to
    // be deleted, while its caller's resumption is still to come.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // No event loop runs after this point, and every check below reads the Waiters without QTRY,
    // so each caller must have ended during this delete.
    delete w.navigator;
    // Cleared after the delete so that nothing later sees the deleted pointer.
    w.navigator = nullptr;

    // These three were on the stack, so their callers end with an invalid result. replaced
    // received "gone" from pushReplacement earlier.
    for (const SharedWaiter &waiter : {bottom, replacement, dialog})
        EXPECT_TRUE(waiter->ended && !waiter->result.isValid());
    EXPECT_TRUE(replaced->ended) << "a route that left just before, deleted already, ends its caller too";
    EXPECT_EQ(replaced->result.toString(), "gone");
    EXPECT_TRUE(pushedLate->ended) << "a route pushed while the navigator goes ends at once";
    EXPECT_FALSE(pushedLate->result.isValid());
}

TEST_F(NavigatorTest, AScreenClosesItsOwnRouteFromItsOwnHandler)
{
    (void)nav.push(page("home"));
    auto *button = new QPushButton(QStringLiteral("Done"));
    auto *route = new PageRoute(button);
    // Route::of finds the route through the button's ancestry, and leave(42) removes it while the
    // click is still being delivered.
    QObject::connect(button, &QPushButton::clicked, button, [button] { Route::of(button)->leave(42); });
    Awaited pushed(nav.push(route));
    const QPointer<PageRoute> guard(route);

    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(stack(nav), QStringList({"home"}));
    QTRY_VERIFY(pushed.done());
    EXPECT_EQ(pushed.result().toInt(), 42);
    QTRY_VERIFY(!guard);
}

TEST_F(NavigatorTest, ClosingARouteThatAlreadyLeftChangesNothing)
{
    (void)nav.push(page("home"));
    PageRoute *detail = page("detail");
    Awaited pushed(nav.push(detail));
    // Only the first close counts. The second leave and the removeRoute call target a route that
    // is no longer on the stack, so they change neither the stack nor the result 1.
    detail->leave(1);
    detail->leave(2);
    nav.removeRoute(detail, 3);
    EXPECT_EQ(stack(nav), QStringList({"home"}));
    QTRY_VERIFY(pushed.done());
    EXPECT_EQ(pushed.result().toInt(), 1);
}

TEST_F(NavigatorTest, RoutesFillTheNavigatorAndFollowItsSize)
{
    PageRoute *home = page("home");
    (void)nav.push(home);
    // The pushed route gets the navigator's whole rect immediately. After the window resize, its
    // geometry follows once the resize events have run, hence QTRY_COMPARE.
    EXPECT_EQ(home->geometry(), nav.rect());
    w.window.resize(640, 480);
    QTRY_COMPARE(home->geometry(), nav.rect());
    EXPECT_EQ(nav.size(), QSize(640, 480));
}

TEST_F(NavigatorTest, OfFindsTheNavigatorAndTheRouteOfANestedWidget)
{
    auto *screen = new QWidget;
    auto *inner = new QLabel(screen);
    auto *route = new PageRoute(screen);
    (void)nav.push(route);
    // Both lookups start from a grandchild label and must walk past its direct parent to reach the
    // navigator and the route.
    EXPECT_EQ(Navigator::of(inner), &nav);
    EXPECT_EQ(Route::of(inner), route);
    // The top-level window lies outside every navigator, so the lookup from it yields null.
    EXPECT_EQ(Navigator::of(&w.window), nullptr);
}

} // namespace
