/*
 * Tests DeferredRefresh: notifications from a ChangeNotifier only mark a refresh as pending, and
 * the callback runs once, later, from the event loop. A screen deleted before that turn gets no
 * refresh.
 */
#include "framework/change_notifier.h"
#include "framework/deferred_refresh.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Counter : public ChangeNotifier {
public:
    // Exposes the protected notifyListeners so the test can fire notifications.
    void bump() { notifyListeners(); }
};

TEST(DeferredRefreshTest, ManyNotificationsGiveOneRefreshAfterTheNotifierIsDone)
{
    Counter notifier;
    QObject screen;
    int refreshes = 0;
    auto *refresh = new DeferredRefresh(&screen, [&refreshes] { ++refreshes; });
    refresh->listen(&notifier);

    for (int i = 0; i < 5; ++i)
        notifier.bump();
    // Five bumps in a row leave only a pending refresh; the callback waits for the event loop.
    EXPECT_EQ(refreshes, 0) << "never inside the notifying code";
    EXPECT_TRUE(refresh->isPending());
    QTRY_COMPARE(refreshes, 1);
    // One more turn of the loop proves the five bumps queued no second refresh.
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 1);

    // After a refresh has run, a new notification arms a new one.
    notifier.bump();
    QTRY_COMPARE(refreshes, 2);
}

TEST(DeferredRefreshTest, AScreenGoneBeforeTheRefreshIsNotRefreshed)
{
    Counter notifier;
    auto *screen = new QObject;
    int refreshes = 0;
    auto *refresh = new DeferredRefresh(screen, [&refreshes] { ++refreshes; });
    refresh->listen(&notifier);
    notifier.bump();
    // The screen goes before any event-loop turn; the bump after that must not refresh either.
    delete screen;
    notifier.bump();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 0);
}

} // namespace
