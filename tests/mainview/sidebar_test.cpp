/*
 * Tests the main view's sidebar items and the logout flow. Clicking a navigation item sets the
 * drive's page and clears any open file, and the Logout item is never shown as selected. Item
 * looks come from SidebarItem::lookFor and change when the pointer enters or leaves an item.
 * Logout opens a dialog through the window's navigator. Only a confirmed logout clears the stored
 * doctor id, the login flag and the session token, then leaves a splash screen alone on the stack.
 * A preferences file that cannot be written keeps the session and shows a toast.
 */
#include "mainview/main_view_fixture.h"

#include "framework/dialog_route.h"
#include "framework/screen_factory.h"
#include "platform/preferences.h"
#include "services/auth/auth_session.h"
#include "services/auth/token_store.h"
#include "view/init_screen/splash.h"
#include "view/main/logout_dialog.h"
#include "view/main/modern_sidebar.h"
#include "view/main/sidebar_item.h"
#include "widgets/dialog_action_button.h"
#include "widgets/main_view_style.h"
#include "widgets/toast.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <ostream>
#include <string>

namespace {

// The label of a sidebar item and the drive page that clicking it must select.
struct ItemCase {
    const char *label;
    int page;
};

void PrintTo(const ItemCase &c, std::ostream *out)
{
    *out << c.label;
}

class SidebarItems : public MainViewTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(SidebarItems, TapSwitchesThePageAndDropsTheFolder)
{
    DesktopMainView *view = showMainView();
    // Page 11 belongs to none of the items, so no item starts selected, and an open file id and
    // name are set for the click to clear.
    drive->updatePage(11, QStringLiteral("42/Anna"), QStringLiteral("Anna"));
    QCoreApplication::processEvents();
    for (SidebarItem *item : view->sidebar()->items())
        EXPECT_FALSE(item->isSelected()) << item->text().toStdString();

    SidebarItem *item = view->sidebar()->item(QString::fromUtf8(GetParam().label));
    ASSERT_NE(item, nullptr);
    // The click must set the page and empty both file fields at once, while the selection mark may
    // follow a turn later.
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_EQ(drive->currentPage(), GetParam().page);
    EXPECT_EQ(drive->fileId(), QString());
    EXPECT_EQ(drive->fileName(), QString());
    QTRY_VERIFY(item->isSelected());
}

// Test names allow no spaces, so "Cloud Sync" becomes "CloudSync".
INSTANTIATE_TEST_SUITE_P(Items, SidebarItems,
                         ::testing::Values(ItemCase{"Home", 1}, ItemCase{"Cloud Sync", 3}, ItemCase{"Settings", 6}),
                         [](const auto &info) {
                             std::string name = info.param.label;
                             std::erase(name, ' ');
                             return name;
                         });

using Sidebar = MainViewTest;

TEST_F(Sidebar, ItemsInOrderAndLogoutNeverSelected)
{
    DesktopMainView *view = showMainView();
    QStringList labels;
    for (SidebarItem *item : view->sidebar()->items())
        labels.append(item->text());
    EXPECT_EQ(labels, (QStringList{"Home", "Cloud Sync", "Settings", "Logout"}));
    SidebarItem *logout = view->sidebar()->item(QStringLiteral("Logout"));
    EXPECT_TRUE(logout->isDestructive());
    // Pages 1, 3 and 6 belong to the other items and 0 to none; Logout must stay unselected on
    // each.
    for (const int page : {1, 3, 6, 0}) {
        drive->updatePage(page);
        QCoreApplication::processEvents();
        EXPECT_FALSE(logout->isSelected()) << page;
    }
}

TEST_F(Sidebar, HoverTintsTheIconAndLeavingRestoresIt)
{
    DesktopMainView *view = showMainView();
    SidebarItem *logout = view->sidebar()->item(QStringLiteral("Logout"));
    SidebarItem *settings = view->sidebar()->item(QStringLiteral("Settings"));
    // The look with all three flags false is the one an item shows when nothing is happening to
    // it.
    const SidebarItem::Look idle = SidebarItem::lookFor(false, false, false);
    EXPECT_EQ(logout->shownLook(), idle);

    const QPointF inside(5, 5);
    // The same enter event goes to both items, so each compares its own hover look.
    QEnterEvent enter(inside, inside, logout->mapToGlobal(inside));
    QCoreApplication::sendEvent(logout, &enter);
    QCoreApplication::sendEvent(settings, &enter);
    // The looks may change over time, so they are polled; Logout's icon turns destructive red
    // while Settings' turns light blue.
    QTRY_COMPARE(logout->shownLook().icon, MainViewStyle::destructiveRed);
    QTRY_COMPARE(settings->shownLook().icon, MainViewStyle::lightBlue);
    EXPECT_EQ(logout->shownLook().background, withOpacity(Qt::white, 0.08));
    EXPECT_FALSE(logout->isSelected());

    // Leaving must bring back exactly the idle look, not just the idle icon.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(logout, &leave);
    QTRY_COMPARE(logout->shownLook(), idle);
}

TEST_F(Sidebar, SelectedItemLook)
{
    const SidebarItem::Look selected = SidebarItem::lookFor(true, false, false);
    // A selected item has a 15% white background against 8% for hover, and a label weight of 600.
    EXPECT_EQ(selected.background, withOpacity(Qt::white, 0.15));
    EXPECT_EQ(selected.icon, MainViewStyle::lightBlue);
    EXPECT_EQ(selected.labelWeight, 600);
    // With only the second flag set, the label weight is 500.
    EXPECT_EQ(SidebarItem::lookFor(false, true, false).labelWeight, 500);
}

// How the logout dialog is closed.
enum class Close { Cancel, Scrim, Confirm };

// One way of closing the logout dialog, named for the test.
struct LogoutCase {
    const char *name;
    Close close;
};

void PrintTo(const LogoutCase &c, std::ostream *out)
{
    *out << c.name;
}

class LogoutTest : public MainViewTest {
protected:
    // Clicks Logout and reads the navigator's top route as a dialog route holding a LogoutDialog;
    // returns null, with a recorded failure, if the top route is anything else.
    LogoutDialog *openDialog(DesktopMainView *view)
    {
        QTest::mouseClick(view->sidebar()->item(QStringLiteral("Logout")), Qt::LeftButton);
        QCoreApplication::processEvents();
        auto *route = qobject_cast<DialogRoute *>(window.navigator->topRoute());
        EXPECT_NE(route, nullptr);
        return route ? qobject_cast<LogoutDialog *>(route->screen()) : nullptr;
    }
};

class Logout : public LogoutTest, public ::testing::WithParamInterface<LogoutCase> {};

// Cancel and the scrim must leave the view on top with the doctor id and token kept in both
// stores; only Confirm clears them and leaves a splash screen as the only screen.
TEST_P(Logout, EndsTheSessionOnlyWhenConfirmed)
{
    DesktopMainView *view = showMainView();
    LogoutDialog *dialog = openDialog(view);
    ASSERT_NE(dialog, nullptr);
    switch (GetParam().close) {
    case Close::Cancel:
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        break;
    case Close::Scrim:
        // A click near the window's corner lands outside the dialog, on the scrim.
        window.click(QPoint(8, 8));
        break;
    case Close::Confirm:
        QTest::mouseClick(dialog->logoutButton(), Qt::LeftButton);
        break;
    }
    if (GetParam().close == Close::Confirm) {
        QTRY_VERIFY(qobject_cast<Splash *>(topScreen()) != nullptr);
        EXPECT_EQ(window.navigator->depth(), 1);
        EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
        EXPECT_FALSE(prefs().contains(QStringLiteral("logged_in")));
        EXPECT_FALSE(TokenStore::instance().token().has_value());
        EXPECT_FALSE(secrets->value(QString::fromLatin1(TokenStore::storageKey)).has_value());
        return;
    }
    QTRY_COMPARE(window.navigator->depth(), 1);
    EXPECT_EQ(topScreen(), view);
    EXPECT_EQ(prefs().getInt(QStringLiteral("doctorId")), doctorId);
    EXPECT_EQ(TokenStore::instance().token(), sessionToken);
    EXPECT_EQ(secrets->value(QString::fromLatin1(TokenStore::storageKey)), sessionToken);
}

INSTANTIATE_TEST_SUITE_P(Closing, Logout,
                         ::testing::Values(LogoutCase{"cancel", Close::Cancel}, LogoutCase{"tapOutside", Close::Scrim},
                                           LogoutCase{"confirm", Close::Confirm}),
                         [](const auto &info) { return std::string(info.param.name); });

using LogoutFailure = LogoutTest;

TEST_F(LogoutFailure, UnwritablePreferencesKeepTheMainViewAndSayWhy)
{
    // The folder is blocked only after the view is shown, so only the logout's write meets the
    // file in its place.
    const QString folder = config.filePath(QStringLiteral("locked"));
    usePreferencesAt(folder + QStringLiteral("/preferences.json"));
    DesktopMainView *view = showMainView();
    // The preferences' folder turns into a file: nothing can be written there.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LogoutDialog *dialog = openDialog(view);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->logoutButton(), Qt::LeftButton);
    // The failure is shown as a toast on the window's overlay.
    QTRY_VERIFY(!window.overlay->findChildren<Toast *>().isEmpty());
    EXPECT_EQ(window.overlay->findChildren<Toast *>().first()->content().message.trimmed(),
              QStringLiteral("Exception: Could not save the settings."));
    EXPECT_EQ(topScreen(), view);
    EXPECT_EQ(window.navigator->depth(), 1);
    // Nothing of the session went before the preferences could be cleared.
    EXPECT_EQ(TokenStore::instance().token(), sessionToken);
    EXPECT_EQ(secrets->value(QString::fromLatin1(TokenStore::storageKey)), sessionToken);
}

// A main view standing above the sign-in screen that a 401 showed: the
// logout leaves the splash screen alone, and the session, which waits for
// that sign-in screen to leave, answers the next 401 again.
TEST_F(LogoutTest, LeavesTheSplashAsTheOnlyScreenAndEndsAWaitingSession)
{
    // The sign-in screen is a plain label, so the 401 handler has something to push.
    ScreenFactory::setSignIn([] { return new QLabel(QStringLiteral("sign-in")); });
    AuthSession::navigatorKey = window.navigator->sessionNavigator();
    (void)AuthSession::handleUnauthorized();
    // The 401 leaves the sign-in screen as the only screen, and the main view then goes above it
    // at depth 2.
    QTRY_COMPARE(window.navigator->depth(), 1);
    prefs().setInt(QStringLiteral("doctorId"), doctorId);
    DesktopMainView *view = showMainView();
    ASSERT_EQ(window.navigator->depth(), 2);

    LogoutDialog *dialog = openDialog(view);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->logoutButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<Splash *>(topScreen()) != nullptr);
    EXPECT_EQ(window.navigator->depth(), 1);
    // The session's wait for the sign-in screen must end within 5 seconds once the logout has
    // removed it.
    EXPECT_TRUE(QTest::qWaitFor([] { return !AuthSession::isHandlingUnauthorized(); }, 5000));

    // The navigator and AuthSession::navigatorKey outlive this test, so every screen is popped and
    // the key cleared so later tests start from an empty stack.
    while (window.navigator->depth() > 0)
        window.navigator->pop();
    AuthSession::navigatorKey.clear();
}

} // namespace
