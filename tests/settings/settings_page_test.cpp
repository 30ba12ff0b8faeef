/*
 * Drives a DesktopSettingsPage on a test window's navigator, using the preferences, token store,
 * file dialogs, drive and REST fakes from the SyncCentreServices base. The fixture pushes the page
 * and then pumps events until the page's queued work has run. Its helpers read back the top route,
 * the confirmation dialog and the current snack bar. Signed-in and signed-out checks compare the
 * preferences, the stored token and the navigation stack. Faults on the delete-account path make
 * the server refuse the request, or hold it open so a test can act while it is pending.
 */
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "support/sync_centre_services.h"
#include "support/test_window.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"
#include "framework/route.h"
#include "platform/preferences.h"
#include "services/auth/token_store.h"
#include "view/init_screen/splash.h"
#include "view/main/session_logout.h"
#include "view/settings/desktop_settings_page.h"
#include "view/settings/info_row.h"
#include "view/settings/quick_action_tile.h"
#include "widgets/action_button.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_action_button.h"
#include "widgets/snack_bar.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTest>

#include <optional>
#include <ostream>
#include <string>

namespace {

class SettingsPage : public SyncCentreServices, public ::testing::Test {
protected:
    DesktopSettingsPage *showPage()
    {
        // The page is given SessionLogout::run as its way to end the session, and the logout and
        // deletion tests observe its effects through expectSignedOut.
        page = new DesktopSettingsPage(&SessionLogout::run);
        (void)window.navigator->push(new PageRoute(page));
        // Settling before returning lets tests read the page after the queued work from the push
        // has run.
        settle();
        return page;
    }

    // Three rounds cover work that one round posts for the next. processEvents alone does not
    // deliver deferred deletes, so they are sent explicitly after each round.
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    ConfirmDialog *dialog() const
    {
        // Returns null when the top route is not a DialogRoute or shows something other than a
        // ConfirmDialog, so tests can assert that no confirmation opened.
        auto *route = qobject_cast<DialogRoute *>(window.navigator->topRoute());
        return route ? qobject_cast<ConfirmDialog *>(route->screen()) : nullptr;
    }

    QWidget *topScreen() const
    {
        Route *top = window.navigator->topRoute();
        return top ? top->screen() : nullptr;
    }

    std::optional<QString> snackText() const
    {
        // Returns nullopt when no snack bar is showing, which lets a test tell "no message" apart
        // from an empty text.
        SnackBar *bar = SnackBar::current(window.navigator);
        return bar ? std::optional<QString>(bar->text()) : std::nullopt;
    }

    std::optional<SnackBar::Kind> snackKind() const
    {
        SnackBar *bar = SnackBar::current(window.navigator);
        return bar ? std::optional<SnackBar::Kind>(bar->kind()) : std::nullopt;
    }

    // Taps the tile and answers its confirmation.
    void confirmTile(QuickActionTile *tile, bool confirm)
    {
        // The tile opens a confirmation route; the chosen button is then clicked with a real mouse
        // event and the result is settled.
        tile->click();
        settle();
        ASSERT_NE(dialog(), nullptr);
        QTest::mouseClick(confirm ? dialog()->confirmButton() : dialog()->cancelButton(), Qt::LeftButton);
        settle();
    }

    void expectSignedIn() const
    {
        // Signed in means the doctor id and the token are as the fixture set them, and the
        // settings page is still the top screen.
        EXPECT_EQ(prefs().getInt(QStringLiteral("doctorId")), doctorId);
        EXPECT_EQ(TokenStore::instance().token(), sessionToken);
        EXPECT_EQ(topScreen(), page.data());
    }

    void expectSignedOut() const
    {
        // Logout finishes asynchronously, so this waits up to five seconds for the splash. A depth
        // of one means the whole stack was replaced, not just a splash pushed on top.
        EXPECT_TRUE(QTest::qWaitFor([this] { return qobject_cast<Splash *>(topScreen()) != nullptr; }, 5000));
        EXPECT_EQ(window.navigator->depth(), 1);
        // The session keys, the sync folder and the token in both the token store and the secret
        // store must all be gone.
        EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
        EXPECT_FALSE(prefs().contains(QStringLiteral("logged_in")));
        EXPECT_FALSE(prefs().contains(QStringLiteral("cloud_sync_path")));
        EXPECT_FALSE(TokenStore::instance().token());
        EXPECT_FALSE(secrets->value(QString::fromLatin1(TokenStore::storageKey)));
    }

    TestWindow window{QSize(1280, 900)};
    // A QPointer becomes null when the page is deleted, as the last test does, so the fixture
    // never holds a dangling pointer.
    QPointer<DesktopSettingsPage> page;
};

TEST_F(SettingsPage, ShowsTheSignedInDoctorAndTheCloudStorage)
{
    // This is set before the page is built, because the page reads the shown values from
    // preferences when it is constructed.
    prefs().setString(QStringLiteral("cloud_sync_path"), QStringLiteral("/data/sync"));
    DesktopSettingsPage *shown = showPage();
    EXPECT_EQ(shown->emailRow()->value(), QStringLiteral("Dr. Test"));
    EXPECT_EQ(shown->doctorIdRow()->value(), QString::number(doctorId));
    EXPECT_EQ(shown->platformRow()->value(), QStringLiteral("macOS desktop"));
    EXPECT_EQ(shown->modeRow()->value(), QStringLiteral("Cloud storage"));
    EXPECT_EQ(shown->storageLine(), QStringLiteral("Files are currently stored in your cloud workspace."));
    EXPECT_EQ(shown->syncFolderRow()->value(), QStringLiteral("/data/sync"));
    EXPECT_EQ(shown->deleteTile()->title(), QStringLiteral("Delete Account"));
}

TEST_F(SettingsPage, WithoutPreferencesTheAccountIsUnknown)
{
    // With nothing stored, each row shows its placeholder instead of an empty value.
    prefs().clear();
    DesktopSettingsPage *shown = showPage();
    EXPECT_EQ(shown->emailRow()->value(), QStringLiteral("Unknown email"));
    EXPECT_EQ(shown->doctorIdRow()->value(), QStringLiteral("Not available"));
    EXPECT_EQ(shown->syncFolderRow()->value(), QStringLiteral("Not selected"));
}

TEST_F(SettingsPage, TheStorageCardFollowsTheModeWhileShown)
{
    DesktopSettingsPage *shown = showPage();
    // Switching the backend after the page is shown must update the mode row and the storage line
    // without rebuilding the page. In device mode the storage line is the device root until a sync
    // folder is chosen.
    useBackend(StorageBackend::device);
    settle();
    EXPECT_EQ(shown->modeRow()->value(), QStringLiteral("Device storage"));
    EXPECT_EQ(shown->storageLine(), deviceRootPath());

    // A sync folder that exists is where the device files are.
    const QString syncFolder = folder(QStringLiteral("sync"));
    ASSERT_TRUE(QDir().mkpath(syncFolder));
    // The fake dialog answers the next folder request with this path.
    dialogs.answer({syncFolder});
    shown->chooseFolderButton()->click();
    settle();
    EXPECT_EQ(shown->storageLine(), syncFolder);

    // Back in cloud mode, the storage line is the fixed cloud text while the chosen folder stays
    // in the sync folder row.
    useBackend(StorageBackend::cloud);
    settle();
    EXPECT_EQ(shown->modeRow()->value(), QStringLiteral("Cloud storage"));
    EXPECT_EQ(shown->storageLine(), QStringLiteral("Files are currently stored in your cloud workspace."));
    EXPECT_EQ(shown->syncFolderRow()->value(), syncFolder);
}

TEST_F(SettingsPage, ChoosingTheSyncFolderStoresItAndMakesItTheSyncRoot)
{
    DesktopSettingsPage *shown = showPage();
    const QString syncFolder = folder(QStringLiteral("sync"));
    ASSERT_TRUE(QDir().mkpath(syncFolder));
    dialogs.answer({syncFolder});
    shown->chooseFolderButton()->click();
    settle();
    // The fake dialog records each request, so exactly one folder chooser with the confirm label
    // "Use Folder" must have been opened.
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.calls()[0].kind, FakeFileDialogs::Kind::ChooseFolder);
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Use Folder"));
    EXPECT_EQ(prefs().getString(QStringLiteral("cloud_sync_path")), syncFolder);
    EXPECT_EQ(drive->syncRoot(), syncFolder);
    EXPECT_EQ(shown->syncFolderRow()->value(), syncFolder);
    EXPECT_EQ(snackText(), QStringLiteral("Sync folder updated"));
    EXPECT_EQ(snackKind(), SnackBar::Kind::success);

    // Cancelling changes nothing.
    dialogs.cancel();
    shown->chooseFolderButton()->click();
    settle();
    EXPECT_EQ(shown->syncFolder(), syncFolder);
    EXPECT_EQ(prefs().getString(QStringLiteral("cloud_sync_path")), syncFolder);

    // A folder gone by now is still stored and shown, but is no sync root.
    const QString gone = folder(QStringLiteral("gone"));
    dialogs.answer({gone});
    shown->chooseFolderButton()->click();
    settle();
    EXPECT_EQ(shown->syncFolderRow()->value(), gone);
    EXPECT_EQ(prefs().getString(QStringLiteral("cloud_sync_path")), gone);
    EXPECT_FALSE(drive->syncRoot());
}

TEST_F(SettingsPage, QuickActionsSwitchThePage)
{
    DesktopSettingsPage *shown = showPage();
    // Each control is paired with the page number the drive should report after it is clicked.
    const std::pair<QAbstractButton *, int> actions[] = {
        {shown->homeTile(), 1}, {shown->diseasesTile(), 4}, {shown->categoriesTile(), 5}, {shown->openCloudSyncButton(), 3}};
    for (const auto &[control, number] : actions) {
        // Resetting to 6 before each click means each expectation sees that click's own effect,
        // not a value left over from the previous control.
        drive->updatePage(6);
        control->click();
        EXPECT_EQ(drive->currentPage(), number) << number;
    }
}

struct LogoutCase {
    const char *name;
    bool confirm;
};

// Lets gtest name a failing case by its label instead of printing the struct's bytes.
void PrintTo(const LogoutCase &c, std::ostream *out)
{
    *out << c.name;
}

// Reuses the fixture's helpers while gtest feeds it one LogoutCase per instance.
class SettingsLogout : public SettingsPage, public ::testing::WithParamInterface<LogoutCase> {};

TEST_P(SettingsLogout, EndsTheSessionOnlyWhenConfirmed)
{
    // A stored sync folder lets expectSignedOut prove that logout removes it.
    prefs().setString(QStringLiteral("cloud_sync_path"), folder(QStringLiteral("sync")));
    DesktopSettingsPage *shown = showPage();
    confirmTile(shown->logoutTile(), GetParam().confirm);
    // Cancelling must leave the session exactly as it was, and the test ends there.
    if (!GetParam().confirm) {
        expectSignedIn();
        return;
    }
    expectSignedOut();
    // The next session's page starts without a sync folder.
    prefs().setInt(QStringLiteral("doctorId"), doctorId);
    // Only the doctor id is restored before a fresh page is built, so its sync row shows whether
    // logout removed the stored folder.
    EXPECT_EQ(DesktopSettingsPage(&SessionLogout::run).syncFolderRow()->value(), QStringLiteral("Not selected"));
}

INSTANTIATE_TEST_SUITE_P(Answers, SettingsLogout,
                         ::testing::Values(LogoutCase{"cancel", false}, LogoutCase{"confirm", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsPage, ADeletedAccountIsSignedOut)
{
    DesktopSettingsPage *shown = showPage();
    // Confirming must sign out, report success, call delete-account exactly once and make the fake
    // server forget the session token.
    confirmTile(shown->deleteTile(), true);
    expectSignedOut();
    EXPECT_EQ(snackText(), QStringLiteral("Account deleted successfully"));
    EXPECT_EQ(restCalls("delete-account"), 1);
    EXPECT_FALSE(rest.doctorIdForToken(sessionToken.toStdString()));
}

// status and body are what the fake server answers on delete-account; shown is the expected start
// of the snack text.
struct RefusalCase {
    const char *name;
    int status;
    std::string body;
    const char *shown;
};

void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.name;
}

class SettingsDeletionRefused : public SettingsPage, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SettingsDeletionRefused, KeepsTheDoctorSignedInAndSaysWhy)
{
    // The fault answers delete-account requests with this case's status and body.
    const RefusalCase &c = GetParam();
    FakeFault fault;
    fault.pathPattern = ".*/delete-account";
    fault.status = c.status;
    fault.body = c.body;
    rest.addFault(fault);
    DesktopSettingsPage *shown = showPage();
    confirmTile(shown->deleteTile(), true);
    // Waiting for isDeleting to drop gives the failure path time to finish before the snack is
    // read.
    ASSERT_TRUE(QTest::qWaitFor([shown] { return !shown->isDeleting(); }, 5000));
    settle();
    ASSERT_TRUE(snackText().has_value());
    EXPECT_TRUE(snackText()->startsWith(QString::fromUtf8(c.shown))) << snackText()->toStdString();
    EXPECT_EQ(snackKind(), SnackBar::Kind::failure);
    // The tile must show its normal title again after a refusal.
    EXPECT_EQ(shown->deleteTile()->title(), QStringLiteral("Delete Account"));
    expectSignedIn();
    // The server still knows the token, so the account was not deleted.
    EXPECT_TRUE(rest.doctorIdForToken(sessionToken.toStdString()));
}

// A success flag of false counts as a refusal even with HTTP 200. The page shows the server's
// message when there is one and a fixed text otherwise; for a 500 it shows a prefix followed by
// further detail.
INSTANTIATE_TEST_SUITE_P(
    Answers, SettingsDeletionRefused,
    ::testing::Values(
        RefusalCase{"withMessage", 200, R"({"meta":{"code":404,"success":false,"message":"Account not found"},"data":null})",
                    "Account not found"},
        RefusalCase{"withoutMessage", 200, R"({"meta":{"success":false}})", "Failed to delete account"},
        RefusalCase{"serverError", 500, R"({"meta":{"success":false,"message":"boom"}})", "Delete account failed: "}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsPage, ADeletionRunsOnceAndItsTileIsInertMeanwhile)
{
    FakeFault held;
    held.pathPattern = ".*/delete-account";
    // hold keeps the request pending until releaseHeld, so the test can act while the deletion
    // runs.
    held.hold = true;
    rest.addFault(held);
    DesktopSettingsPage *shown = showPage();
    confirmTile(shown->deleteTile(), true);
    // A heldCount of one shows the request went out and is now pending.
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, 5000));
    EXPECT_TRUE(shown->isDeleting());
    EXPECT_EQ(shown->deleteTile()->title(), QStringLiteral("Deleting..."));
    // A second tap while deleting must open no confirmation.
    shown->deleteTile()->click();
    settle();
    EXPECT_EQ(dialog(), nullptr);

    rest.releaseHeld();
    expectSignedOut();
    EXPECT_EQ(restCalls("delete-account"), 1);
}

TEST_F(SettingsPage, APageGoneBeforeTheAnswerShowsNothingAndStaysSignedIn)
{
    FakeFault held;
    held.pathPattern = ".*/delete-account";
    held.hold = true;
    rest.addFault(held);
    DesktopSettingsPage *shown = showPage();
    confirmTile(shown->deleteTile(), true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, 5000));
    // The page is destroyed while its request is pending, and the QPointer member becomes null.
    delete shown;
    rest.releaseHeld();
    // This wait is expected to time out. Within half a second no snack may appear and the token
    // may not be cleared, so an answer arriving for a deleted page has no visible effect.
    EXPECT_FALSE(QTest::qWaitFor([this] { return snackText().has_value() || !TokenStore::instance().token(); }, 500));
    EXPECT_EQ(snackText(), std::nullopt);
    EXPECT_EQ(prefs().getInt(QStringLiteral("doctorId")), doctorId);
    EXPECT_EQ(TokenStore::instance().token(), sessionToken);
}

} // namespace
