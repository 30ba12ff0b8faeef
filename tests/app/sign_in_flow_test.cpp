/*
 * Drives the whole app through its widgets against a local stack of servers. Each fixture points
 * HOME at a temporary folder, seeds one demo doctor, starts the stack and runs the app's start-up.
 * The start-up gets an in-memory secret store and a configuration whose API, identity, token,
 * storage and database origins are the stack's own. The tests type and click like a user, and tell
 * which screen is showing by the navigator's top route. One test covers sign-in, the records grid,
 * the switch to device storage and back, and logout; the other covers where typed keys land on the
 * sign-in screen, both at start and after a logout.
 */
#include "app_host.h"
#include "controller/drive_provider.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "main.h"
#include "my_app.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "services/api/networking.h"
#include "services/auth/token_store.h"
#include "support/local_stack.h"
#include "support/memory_secret_store.h"
#include "support/qstring_printer.h"
#include "vandro_config.h"
#include "view/home/desktop_home.h"
#include "view/home/offline_home_view.h"
#include "view/init_screen/account_text_field.h"
#include "view/init_screen/busy_button.h"
#include "view/init_screen/desktop_login.h"
#include "view/init_screen/login_form.h"
#include "view/init_screen/splash.h"
#include "view/main/desktop_main_view.h"
#include "view/main/logout_dialog.h"
#include "view/main/mode_card.h"
#include "view/main/modern_header.h"
#include "view/main/modern_sidebar.h"
#include "view/main/page_host.h"
#include "view/main/sidebar_item.h"
#include "widgets/dialog_action_button.h"
#include "widgets/records/desktop_patients_list_card.h"
#include "widgets/records/record_grid_view.h"
#include "widgets/toggle_switch.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The whole app root against the local stack: start-up, splash, sign-in,
// the main view with the doctor's records, offline mode and logout.
class SignInFlow : public ::testing::Test {
protected:
    // The order of these steps matters. HOME is swapped before start-up so the app's files land in
    // the temporary folder. The doctor is seeded before the stack starts. The secret store is
    // given to the host's registry before appMain runs, so the start-up can find it.
    void SetUp() override
    {
        // The app keeps its preferences and documents under the home folder.
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        doctor = seedDemoDoctor(stack);
        stack.start();
        // Networking is reset here and again in TearDown, so no state from one test reaches the
        // next.
        resetNetworking();
        host.registry().registrarFor(QStringLiteral("secure_storage")).provide<SecretStore>(secrets);
        AppConfig config = AppConfig::fromBuild();
        config.apiBaseUrl = stack.rest.origin();
        config.identityOrigin = stack.identity.origin();
        config.secureTokenOrigin = stack.identity.origin();
        config.storageOrigin = stack.storage.origin();
        config.firebase.databaseUrl = stack.database.origin();
        // This blocks until the start-up coroutine completes; after that, the root MyApp can be
        // found as a child of the host.
        QCoro::waitFor(appMain(host, config));
        root = host.findChild<MyApp *>();
        ASSERT_NE(root, nullptr);
        // The window is shown, so the second test can wait for it to become active and for focus
        // to settle.
        host.resize(1280, 820);
        host.show();
    }

    void TearDown() override
    {
        resetNetworking();
        // This restores the previous HOME; QTemporaryDir removes the folder itself when `home` is
        // destroyed.
        qputenv("HOME", previousHome);
    }

    // Polls the top route for up to 15000 ms until its screen casts to Screen, so it waits through
    // the splash and any screen in between. On a timeout it returns nullptr, and callers ASSERT_NE
    // on that result.
    template<class Screen>
    Screen *waitForScreen()
    {
        Screen *screen = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                const Route *top = root->navigator().topRoute();
                screen = top ? qobject_cast<Screen *>(top->screen()) : nullptr;
                return screen != nullptr;
            },
            15000);
        return shown ? screen : nullptr;
    }

    // Focuses the field's line edit, then sends the text as separate key clicks to it, so the
    // field receives keystrokes rather than a text that was set directly.
    static void type(AccountTextField *field, const QString &text)
    {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
    }

    QTemporaryDir home;
    QByteArray previousHome;
    // The key and bucket the build names, as the local stack of scripts/run.
    LocalStack stack{LocalStackPorts{}, vandro::config::firebaseApiKey, vandro::config::firebaseStorageBucket};
    SeededDoctor doctor;
    // Shared with the host's registry, which holds it as its SecretStore.
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    // Declared after the stack and the secret store, so the host is destroyed before them and
    // before the temporary home.
    AppHost host;
    MyApp *root = nullptr;
};

TEST_F(SignInFlow, ADoctorSignsInSeesTheRecordsGoesOfflineAndLogsOut)
{
    // Nothing is stored in the fresh HOME or the empty secret store, so the splash routes to the
    // sign-in screen.
    DesktopLogin *login = waitForScreen<DesktopLogin>();
    ASSERT_NE(login, nullptr);
    type(login->form()->emailField(), QString::fromStdString(doctor.email));
    type(login->form()->passwordField(), QString::fromStdString(doctor.password));
    login->form()->signInButton()->click();

    DesktopMainView *view = waitForScreen<DesktopMainView>();
    ASSERT_NE(view, nullptr);
    // A depth of 1 shows the main view replaced the sign-in screen rather than being pushed over
    // it.
    EXPECT_EQ(root->navigator().depth(), 1);
    auto *home = qobject_cast<DesktopHome *>(view->pageHost()->page());
    ASSERT_NE(home, nullptr);
    // Six is the number of patients seedDemoDoctor gives the doctor; the test waits up to 10 s for
    // them to load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->filteredPatientsData().size() == 6; }, 10000));
    EXPECT_EQ(home->content(), DesktopHome::Content::grid);
    ASSERT_FALSE(home->grid()->visibleCards().isEmpty());
    // Checking the first card tests the grid's order, not only its count.
    EXPECT_EQ(home->grid()->visibleCards().first()->model().title, QStringLiteral("Anna Keller"));

    // This is the same provider the mode switch changes, so its backend can be watched directly.
    DriveProvider &drive = root->scope().get<DriveProvider>();
    EXPECT_EQ(drive.backend(), StorageBackend::cloud);
    view->header()->modeCard()->modeSwitch()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive.backend() == StorageBackend::device; }, 10000));
    // The same page redraws as the offline view; a new doctor has no sync folder yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->showsOfflineView(); }, 5000));
    EXPECT_EQ(view->pageHost()->page(), home);
    EXPECT_EQ(home->offlineView()->content(), OfflineHomeView::Content::syncFolderNotSet);
    EXPECT_FALSE(home->grid()->isVisible());

    // A second click switches back to the cloud backend, and the same page shows its grid again.
    view->header()->modeCard()->modeSwitch()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home->showsOfflineView(); }, 10000));
    EXPECT_EQ(drive.backend(), StorageBackend::cloud);
    EXPECT_EQ(home->content(), DesktopHome::Content::grid);
    EXPECT_TRUE(home->grid()->isVisible());

    // Logout goes through a confirmation dialog on its own route. Confirming it must return to the
    // splash with both the token and the stored doctorId gone.
    view->sidebar()->item(QStringLiteral("Logout"))->click();
    LogoutDialog *dialog = waitForScreen<LogoutDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->logoutButton(), Qt::LeftButton);
    ASSERT_NE(waitForScreen<Splash>(), nullptr);
    EXPECT_FALSE(TokenStore::instance().token().has_value());
    EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
}

// What the doctor types first lands in the e-mail field: when the app opens
// on the sign-in screen and when it comes back to it after a logout.
TEST_F(SignInFlow, TheSignInScreenOpensOnItsEmailField)
{
    // Keys sent to the window reach the focused field only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // Waits for the sign-in screen and checks that its e-mail field takes the focus by itself. It
    // then types through the window, not the field. It returns the screen, or nullptr after a
    // failed expectation so the caller can stop.
    const auto typedFirst = [this](const QString &text) {
        DesktopLogin *login = waitForScreen<DesktopLogin>();
        EXPECT_NE(login, nullptr);
        if (!login)
            return login;
        QLineEdit *email = login->form()->emailField()->lineEdit();
        EXPECT_TRUE(QTest::qWaitFor([email] { return email->hasFocus(); }, 5000));
        // As the platform delivers keys: to whatever has the focus.
        for (const QChar c : text)
            QTest::keyClick(host.windowHandle(), c.toLatin1());
        EXPECT_EQ(login->form()->emailField()->text(), text);
        return login;
    };
    DesktopLogin *login = typedFirst(QString::fromStdString(doctor.email));
    ASSERT_NE(login, nullptr);
    type(login->form()->passwordField(), QString::fromStdString(doctor.password));
    login->form()->signInButton()->click();
    DesktopMainView *view = waitForScreen<DesktopMainView>();
    ASSERT_NE(view, nullptr);

    view->sidebar()->item(QStringLiteral("Logout"))->click();
    LogoutDialog *dialog = waitForScreen<LogoutDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->logoutButton(), Qt::LeftButton);
    ASSERT_NE(waitForScreen<Splash>(), nullptr);
    // After logout the splash routes back to sign-in, and the e-mail field must hold the focus
    // again.
    typedFirst(QStringLiteral("anna@example.org"));
}

} // namespace
