/*
 * Drives the desktop sign-up screen end to end against the fixture's fake identity and REST
 * servers. Each test starts on a login screen, follows its create-account link and works on the
 * sign-up form it then finds on top. Tests fill the four fields, submit by button or Enter, and
 * wait until the form stops loading before checking the success dialog, the error box, the stored
 * token, the preferences and the requests the fakes received. Held identity requests let two tests
 * act while a sign-up is still running. A parameterised suite feeds canned registration replies to
 * see which ones store a token and which ones show text.
 */
#include "account_fixture.h"

#include "framework/dialog_route.h"
#include "support/log_capture.h"
#include "view/init_screen/back_button.h"
#include "view/init_screen/busy_button.h"
#include "view/init_screen/desktop_sign_up.h"
#include "view/init_screen/error_box.h"
#include "view/init_screen/link_label.h"
#include "view/init_screen/login_form.h"
#include "view/init_screen/sign_up_form.h"
#include "view/init_screen/sign_up_success_dialog.h"
#include "widgets/text_montserrat.h"

#include <QPointer>

namespace {

// Request paths as counted and faulted on the fakes: the identity sign-up call comes first, and
// the registration call follows it on the REST server.
const std::string signUpPath = "/v1/accounts:signUp";
const std::string registerPath = "/v1/doctor/signup-doctor-windows-platform/";
// The password meets the sign-up rules checked in validation_test: at least eight characters, with
// an upper case letter, lower case letters and a digit.
const QString email = QStringLiteral("new.doctor@example.com");
const QString password = QStringLiteral("Str0ngPass");

class SignUpTest : public AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        // The sign-up screen is reached through this login screen, and the pointer is kept for the
        // tests that check it stays beneath or comes back unchanged.
        login = show(new DesktopLogin);
        login->form()->createAccountLink()->clicked();
        // Pending events are processed so the screen opened by the link is on top before it is
        // looked up.
        QCoreApplication::processEvents();
        signUp = qobject_cast<DesktopSignUp *>(topScreen());
        // A fatal failure in SetUp skips the test body, so no test runs with a null form.
        ASSERT_TRUE(signUp);
        form = signUp->form();
    }

    // The confirmation is typed last because the form rechecks it on password edits only once it
    // has text (see the refresh test).
    void fillIn(const QString &name, const QString &address, const QString &secret, const QString &confirmation)
    {
        type(form->nameField(), name);
        type(form->emailField(), address);
        type(form->passwordField(), secret);
        type(form->confirmField(), confirmation);
    }

    void waitUntilIdle()
    {
        // Guarded pointer: the form can be destroyed while waiting when its screen is closed, and
        // a null pointer then counts as idle instead of being dereferenced.
        const QPointer<SignUpForm> watched(form);
        // Fails the test if the form is still loading after ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watched || !watched->isLoading(); }, 10000));
    }

    // Null unless the top screen is the success dialog, so a test can use it to check whether the
    // dialog is showing.
    SignUpSuccessDialog *dialog() const { return qobject_cast<SignUpSuccessDialog *>(topScreen()); }
    // Gives an empty string while the box is hidden, so a hidden box compares equal to an expected
    // empty message.
    QString errorText() const { return form->errorBox()->isHidden() ? QString() : form->errorBox()->text(); }

    // Set by SetUp: the starting login screen, the sign-up screen above it and that screen's form.
    DesktopLogin *login = nullptr;
    DesktopSignUp *signUp = nullptr;
    SignUpForm *form = nullptr;
};

TEST_F(SignUpTest, RegistersTheDoctorAndLeadsToAFreshSignInScreen)
{
    // The name is typed with blanks around it, so the stored doctor's name shows that the name was
    // trimmed. Enter in the confirmation field submits the form.
    fillIn(QStringLiteral("  Dr. Anna Keller "), email, password, password);
    pressEnter(form->confirmField());
    waitUntilIdle();

    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->emailText()->text(), email);
    // The dialog keeps its fixed box width.
    EXPECT_EQ(dialog()->width(), SignUpSuccessDialog::boxWidth);
    EXPECT_TRUE(stack.identity.hasAccount(email.toStdString()));
    const FakeRestServer::Json doctors = stack.rest.doctors();
    ASSERT_EQ(doctors.size(), 1u);
    EXPECT_EQ(doctors.at(0).at("name"), "Dr. Anna Keller");
    // The server token is kept; no preference is written.
    const std::optional<QString> &token = TokenStore::instance().token();
    ASSERT_TRUE(token && !token->isEmpty());
    // The stored token must be one that the fake REST server issued for a doctor, not just any
    // non-empty string.
    EXPECT_TRUE(stack.rest.doctorIdForToken(token->toStdString()));
    EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
    EXPECT_FALSE(prefs().contains(QStringLiteral("logged_in")));
    EXPECT_FALSE(form->isLoading());

    // Neither a click beside the box nor Escape closes the dialog.
    window.click(QPoint(10, 10));
    // Escape goes to the focused widget, or to the window when nothing has focus, so the key press
    // is always delivered somewhere.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window.window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog());

    dialog()->continueButton()->click();
    // The continue button navigates without blocking, so the test waits for a login screen to
    // appear on top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DesktopLogin *>(topScreen()) != nullptr; }, 5000));
    auto *fresh = qobject_cast<DesktopLogin *>(topScreen());
    // A new login screen appears rather than the original one coming back, and its email field
    // starts empty.
    EXPECT_NE(fresh, login);
    EXPECT_TRUE(fresh->form()->emailField()->text().isEmpty());
    // The sign-in screen that opened the sign-up stays beneath.
    ASSERT_EQ(window.navigator->depth(), 2);
    // Depth two, with the old login at the bottom, means the sign-up screen and the dialog are
    // gone and only the fresh login was added above it.
    EXPECT_EQ(window.navigator->routes().first()->screen(), login);
}

TEST_F(SignUpTest, AnEmptyFormShowsFourMessagesAndSendsNothing)
{
    // Validation runs on the click before anything is sent. Every field shows its message at once,
    // and the identity server receives no sign-up request.
    form->createButton()->click();
    EXPECT_EQ(form->nameField()->message(), QStringLiteral("Name is required"));
    EXPECT_EQ(form->emailField()->message(), QStringLiteral("Email is required"));
    EXPECT_EQ(form->passwordField()->message(), QStringLiteral("Password is required"));
    EXPECT_EQ(form->confirmField()->message(), QStringLiteral("Please confirm your password"));
    EXPECT_FALSE(form->isLoading());
    EXPECT_EQ(identityRequests(signUpPath), 0u);
}

TEST_F(SignUpTest, TypingThePasswordRefreshesTheMessagesOnceTheConfirmationIsFilledIn)
{
    // Trace: with "Abc" alone the confirmation shows no message. Once the confirmation is
    // "Abcdefg1", the password "Abcdefg" has seven characters and does not match, so both fields
    // show messages. Appending "1" gives a matching eight-character password, and both messages
    // clear.
    type(form->passwordField(), QStringLiteral("Abc"));
    EXPECT_EQ(form->confirmField()->message(), QString()) << "no check before the confirmation is filled in";
    type(form->confirmField(), QStringLiteral("Abcdefg1"));
    type(form->passwordField(), QStringLiteral("Abcdefg"));
    EXPECT_EQ(form->passwordField()->message(), QStringLiteral("Password must be at least 8 characters"));
    EXPECT_EQ(form->confirmField()->message(), QStringLiteral("Passwords do not match"));
    EXPECT_EQ(form->nameField()->message(), QStringLiteral("Name is required"));
    // keyClicks appends one character to the text already in the field.
    QTest::keyClicks(form->passwordField()->lineEdit(), QStringLiteral("1"));
    EXPECT_EQ(form->passwordField()->message(), QString());
    EXPECT_EQ(form->confirmField()->message(), QString());
    EXPECT_EQ(identityRequests(signUpPath), 0u);
}

TEST_F(SignUpTest, AnExistingAccountIsRefusedAndTheButtonWorksAgain)
{
    // The identity server already knows the email, so the sign-up fails before registration. No
    // REST request is made and the sign-up screen stays on top.
    stack.identity.addAccount(email.toStdString(), password.toStdString());
    fillIn(QStringLiteral("Anna"), email, password, password);
    form->createButton()->click();
    waitUntilIdle();
    EXPECT_EQ(errorText(), QStringLiteral("An account with that email already exists."));
    // The button is enabled again after the failure, so the user can retry.
    EXPECT_TRUE(form->createButton()->isEnabled());
    EXPECT_EQ(stack.rest.requests().size(), 0u);
    EXPECT_EQ(topScreen(), signUp);

    // Typing in a field hides the error box again.
    QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("x"));
    EXPECT_TRUE(form->errorBox()->isHidden());
}

// One canned reply to the registration call and what the screen must do with it.
struct RegisterAnswer {
    const char *name;
    std::string body;
    QString errorText; // empty: the success dialog opens
    // Whether TokenStore must hold a token afterwards.
    bool tokenStored;
};

// gtest prints the case by its name instead of dumping the struct's bytes.
void PrintTo(const RegisterAnswer &answer, std::ostream *out)
{
    *out << answer.name;
}

class SignUpAnswer : public SignUpTest, public ::testing::WithParamInterface<RegisterAnswer> {};

TEST_P(SignUpAnswer, DecidesWhatIsStoredAndShown)
{
    const RegisterAnswer &answer = GetParam();
    // The fault answers POSTs to the registration path with status 200 and the case's body, so
    // only the body decides the outcome. The identity sign-up before it still succeeds.
    stack.rest.addFault({.method = "POST", .pathPattern = registerPath, .status = 200, .body = answer.body});
    fillIn(QStringLiteral("Anna"), email, password, password);
    form->createButton()->click();
    waitUntilIdle();
    // The dialog opens exactly when no error text is expected.
    EXPECT_EQ(dialog() != nullptr, answer.errorText.isEmpty());
    EXPECT_EQ(errorText(), answer.errorText);
    EXPECT_EQ(TokenStore::instance().token().has_value(), answer.tokenStored);
    EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
}

// Read across the rows: "success":false shows the server's message, or "Registration failed" if
// there is none. A reply without meta also fails even though it carries a token. A success opens
// the dialog with or without data. A token is stored only when one is present and non-empty. A
// body that is not JSON gets the generic retry text.
INSTANTIATE_TEST_SUITE_P(
    Answers, SignUpAnswer,
    ::testing::Values(
        RegisterAnswer{"RefusedWithMessage", R"({"meta":{"success":false,"message":"Email already registered"}})",
                       QStringLiteral("Email already registered"), false},
        RegisterAnswer{"RefusedWithoutMessage", R"({"meta":{"success":false},"data":null})",
                       QStringLiteral("Registration failed"), false},
        RegisterAnswer{"WithoutMeta", R"({"data":{"token":"t0k3n"}})", QStringLiteral("Registration failed"), false},
        RegisterAnswer{"SuccessWithoutData", R"({"meta":{"success":true}})", QString(), false},
        RegisterAnswer{"SuccessWithEmptyToken", R"({"meta":{"success":true},"data":{"id":3,"token":""}})", QString(),
                       false},
        RegisterAnswer{"SuccessWithToken", R"({"meta":{"success":true},"data":{"id":3,"token":"t0k3n"}})", QString(),
                       true},
        RegisterAnswer{"NotJson", "<html>", QStringLiteral("Something went wrong. Please try again."), false}),
    [](const ::testing::TestParamInfo<RegisterAnswer> &info) { return std::string(info.param.name); });

TEST_F(SignUpTest, EnterTwiceInTheConfirmationStartsOneSignUp)
{
    // The fake holds the sign-up request, so the form is still loading when the second Enter
    // arrives. A held count of one shows that the second press started nothing.
    stack.identity.addFault({.pathPattern = signUpPath, .hold = true});
    fillIn(QStringLiteral("Anna"), email, password, password);
    pressEnter(form->confirmField());
    pressEnter(form->confirmField());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack.identity.heldCount() == 1; }, 5000));
    // While the request runs, only the create button is disabled.
    EXPECT_FALSE(form->createButton()->isEnabled());
    // The fields stay editable and the way back stays open while it runs.
    EXPECT_TRUE(form->nameField()->lineEdit()->isEnabled());
    // Releasing the held request lets the single sign-up finish, and its registration follows.
    stack.identity.releaseHeld();
    waitUntilIdle();
    EXPECT_TRUE(dialog());
    // One request on each server: the single sign-up led to a single registration.
    EXPECT_EQ(identityRequests(signUpPath), 1u);
    EXPECT_EQ(restRequests("signup-doctor-windows-platform/"), 1u);
}

TEST_F(SignUpTest, TheBackArrowReturnsToTheSignInScreenAsItWas)
{
    // The login screen lies beneath while this is typed. After the back arrow removes the sign-up
    // screen, the same object is on top again with its text intact, and the depth is one.
    type(login->form()->emailField(), QStringLiteral("typed@example.com"));
    form->backButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == login; }, 5000));
    EXPECT_EQ(window.navigator->depth(), 1);
    EXPECT_EQ(login->form()->emailField()->text(), QStringLiteral("typed@example.com"));
}

TEST_F(SignUpTest, TheSignInLinkReplacesTheSignUpScreen)
{
    // Unlike the back arrow, the link swaps the sign-up screen for a new login screen. The depth
    // stays two, with the original login beneath.
    form->signInLink()->clicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() != signUp && qobject_cast<DesktopLogin *>(topScreen()); },
                                5000));
    EXPECT_NE(topScreen(), login);
    EXPECT_EQ(window.navigator->depth(), 2);
}

TEST_F(SignUpTest, AClosedScreenDropsTheOutcomeButKeepsTheToken)
{
    // The screen is closed while the sign-up is held. After the release, the token is still
    // stored, but nothing is shown for the closed screen.
    stack.identity.addFault({.pathPattern = signUpPath, .hold = true});
    fillIn(QStringLiteral("Anna"), email, password, password);
    form->createButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack.identity.heldCount() == 1; }, 5000));
    form->backButton()->click();
    stack.identity.releaseHeld();
    // The stored token marks the end of the sign-up. The extra event pass lets any late reaction
    // to it run before the top screen is checked.
    ASSERT_TRUE(QTest::qWaitFor([] { return TokenStore::instance().token().has_value(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(topScreen(), login) << "no dialog over the sign-in screen";
    EXPECT_EQ(window.navigator->depth(), 1);
}

// A sign-up and the sign-in after it: the log tells their outcome, never a
// secret or anything of the person.
TEST_F(SignUpTest, NoSecretAndNothingOfThePersonReachesTheLog)
{
    // The log lines written during both flows are read back from this capture at the end.
    const LogCapture log;
    const QString name = QStringLiteral("Anna Keller-Wirth");
    fillIn(name, email, password, password);
    form->createButton()->click();
    waitUntilIdle();
    ASSERT_TRUE(dialog());
    const std::optional<QString> signUpToken = TokenStore::instance().token();
    ASSERT_TRUE(signUpToken && !signUpToken->isEmpty());

    dialog()->continueButton()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<DesktopLogin *>(topScreen()) && topScreen() != login; }, 5000));
    auto *fresh = qobject_cast<DesktopLogin *>(topScreen());
    ASSERT_TRUE(fresh);
    type(fresh->form()->emailField(), email);
    type(fresh->form()->passwordField(), password);
    fresh->form()->signInButton()->click();
    // Signing in with the new account reaches the main view, which also produces the login
    // response line checked below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsMainView(); }, 10000));

    const FakeRestServer::Json doctors = stack.rest.doctors();
    ASSERT_EQ(doctors.size(), 1u);
    const QString doctorId = QString::number(doctors.at(0).at("id").get<qint64>());
    const QString uid = QString::fromStdString(doctors.at(0).at("uid").get<std::string>());
    // Values that must not appear in the log: the password, both tokens, the email as typed and in
    // lower case, the name, the doctor's uid, and then the ID tokens sent to the servers.
    QStringList hidden{password, *signUpToken, *TokenStore::instance().token(), email, email.toLower(), name, uid};
    hidden << idTokensSent();
    // Seven listed values plus the sent ID tokens make nine, so this fails unless exactly two ID
    // tokens were sent.
    ASSERT_EQ(hidden.size(), 9);
    expectNoneLogged(log.lines(), hidden);

    // The outcome and the doctor id may be logged. Each response line must carry both, and each
    // must appear exactly once.
    const QString outcome = QStringLiteral("\"success\":true");
    const QString id = QStringLiteral("\"doctor_id\":") + doctorId;
    const QStringList signUpLines = log.linesContaining(QStringLiteral("SignUp Response: "));
    ASSERT_EQ(signUpLines.size(), 1);
    EXPECT_TRUE(signUpLines.first().contains(outcome) && signUpLines.first().contains(id)) << signUpLines.first().toStdString();
    const QStringList loginLines = log.linesContaining(QStringLiteral("Login Response: "));
    ASSERT_EQ(loginLines.size(), 1);
    EXPECT_TRUE(loginLines.first().contains(outcome) && loginLines.first().contains(id)) << loginLines.first().toStdString();
}

} // namespace
