/*
 * Tests that, after a 401, a sign-in made on a second sign-in screen still leaves the session able
 * to react to the next 401. The user reaches that screen by detouring through the reset or sign-up
 * screen. The suite is parameterised by Detour, and takeDetour follows that path from a given
 * sign-in screen. The test first answers a call with 401 to get a sign-in screen, then takes the
 * detour and signs in there. Only the main view must remain. A revoked token then triggers another
 * 401, which must show a sign-in screen again and clear the token.
 */
#include "account_fixture.h"

#include "view/init_screen/busy_button.h"
#include "view/init_screen/desktop_forgot_password.h"
#include "view/init_screen/desktop_sign_up.h"
#include "view/init_screen/forgot_password_form.h"
#include "view/init_screen/link_label.h"
#include "view/init_screen/login_form.h"
#include "view/init_screen/reset_email_sent_view.h"
#include "view/init_screen/sign_up_form.h"

#include <QPointer>

namespace {

// The ways from the sign-in screen that a 401 showed to a new sign-in
// screen above it.
enum class Detour { passwordReset, signUp };

// Prints the same word the suite's name generator uses.
void PrintTo(Detour detour, std::ostream *out)
{
    *out << (detour == Detour::passwordReset ? "passwordReset" : "signUp");
}

class SessionDetours : public AccountFixture, public ::testing::WithParamInterface<Detour> {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        // The returned id goes into the list-diseases requests that draw the 401.
        doctorId = stack.rest.addDoctor(email.toStdString(), password.toStdString(), "Dr Doc");
    }

    // A REST call the server refuses with 401; the session then shows the
    // sign-in screen.
    void answerUnauthorised()
    {
        ListDiseasesRequest request;
        request.doctor_id = doctorId;
        (void)settled(repository->listDiseasesAPI(request));
    }

    // With `other` null any sign-in screen will do; otherwise it must differ from `other`. On
    // timeout the failure is recorded and the result may be null.
    DesktopLogin *waitForFreshSignIn(const QWidget *other)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return qobject_cast<DesktopLogin *>(topScreen()) && topScreen() != other; }, 5000));
        return qobject_cast<DesktopLogin *>(topScreen());
    }

    // From `login` to a new sign-in screen pushed above it.
    DesktopLogin *takeDetour(DesktopLogin *login)
    {
        // ASSERT_* can only return from void functions, so this uses EXPECT plus an early null
        // return, which callers then assert on.
        if (GetParam() == Detour::passwordReset) {
            login->form()->forgotPasswordLink()->clicked();
            QCoreApplication::processEvents();
            auto *reset = qobject_cast<DesktopForgotPassword *>(topScreen());
            EXPECT_TRUE(reset);
            if (!reset)
                return nullptr;
            type(reset->form()->emailField(), email);
            reset->form()->sendButton()->click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return reset->form()->emailSent(); }, 10000));
            // The sent view's back button leads to a new sign-in screen instead of the one
            // beneath.
            reset->form()->sentView()->backButton()->click();
        } else {
            login->form()->createAccountLink()->clicked();
            QCoreApplication::processEvents();
            auto *signUp = qobject_cast<DesktopSignUp *>(topScreen());
            EXPECT_TRUE(signUp);
            if (!signUp)
                return nullptr;
            // The sign-up screen's sign-in link likewise leads to a new sign-in screen.
            signUp->form()->signInLink()->clicked();
        }
        return waitForFreshSignIn(login);
    }

    void signIn(DesktopLogin *login)
    {
        type(login->form()->emailField(), email);
        type(login->form()->passwordField(), password);
        login->form()->signInButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return showsMainView(); }, 10000));
    }

    const QString email = QStringLiteral("doc@example.com");
    const QString password = QStringLiteral("secret-pw-1");
    std::int64_t doctorId = 0;
};

// After a detour the first sign-in screen must not stay beneath the main
// view: the session waits for it to leave, and until it does every later
// 401 only clears the token.
TEST_P(SessionDetours, ASignInAfterADetourLetsTheNext401ShowTheSignInScreen)
{
    answerUnauthorised();
    auto *first = waitForFreshSignIn(nullptr);
    ASSERT_TRUE(first);
    EXPECT_TRUE(AuthSession::isHandlingUnauthorized());

    DesktopLogin *second = takeDetour(first);
    ASSERT_TRUE(second);
    // Two sign-in screens: the one the 401 showed, and the one the detour put above it.
    EXPECT_EQ(window.navigator->depth(), 2);
    signIn(second);

    // Only the main view remains, so the first sign-in screen was removed too.
    EXPECT_EQ(window.navigator->depth(), 1) << "no account screen beneath the main view";
    EXPECT_TRUE(QTest::qWaitFor([] { return !AuthSession::isHandlingUnauthorized(); }, 5000));

    // The session ends again.
    stack.rest.revokeToken(TokenStore::instance().token().value_or(QString()).toStdString());
    answerUnauthorised();
    DesktopLogin *third = waitForFreshSignIn(nullptr);
    ASSERT_TRUE(third);
    // The sign-in screen replaces the main view instead of being stacked on it.
    EXPECT_EQ(window.navigator->depth(), 1);
    EXPECT_FALSE(TokenStore::instance().token());
}

// Gives each instance a readable name that matches PrintTo.
INSTANTIATE_TEST_SUITE_P(Detours, SessionDetours, ::testing::Values(Detour::passwordReset, Detour::signUp),
                         [](const auto &info) {
                             return std::string(info.param == Detour::passwordReset ? "passwordReset" : "signUp");
                         });

} // namespace
