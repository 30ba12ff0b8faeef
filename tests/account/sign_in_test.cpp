/*
 * Tests the sign-in screen end to end: validation before anything is sent, the identity sign-in,
 * the desktop login call to the REST server, and what then goes into the token store, secret store
 * and preferences. SetUp registers one doctor on the REST server and shows a sign-in screen.
 * signIn types both fields, clicks and waits until the form is idle or gone. Faults on the fake
 * servers hold, refuse or replace answers, so each test follows one path: refusals, answer shapes,
 * server failures, repeated presses, a closed screen, and what reaches the log.
 */
#include "account_fixture.h"

#include "services/auth/identity_session.h"
#include "support/log_capture.h"
#include "view/init_screen/busy_button.h"
#include "view/init_screen/error_box.h"
#include "view/init_screen/login_form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPointer>


namespace {

// The desktop login call on the REST server; restRequests takes its tail under /v1/doctor/.
const std::string loginPath = "/v1/doctor/login-doctor-windows-platform/";
// The identity sign-in endpoint; a held fault here keeps a sign-in pending.
const std::string signInPath = "/v1/accounts:signInWithPassword";
// Shown whenever the login answer cannot be used.
const QString generic = QStringLiteral("Something went wrong. Please try again.");

class SignInTest : public AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        doctor.email = "doc@example.com";
        doctor.password = "secret-pw-1";
        // addDoctor returns the id that the issued token and the stored preference are compared
        // with.
        doctor.id = stack.rest.addDoctor(doctor.email, doctor.password, "Dr Doc");
        login = show(new DesktopLogin);
        form = login->form();
    }

    QString email() const { return QString::fromStdString(doctor.email); }
    QString password() const { return QString::fromStdString(doctor.password); }

    void fillIn(const QString &address, const QString &secret)
    {
        type(form->emailField(), address);
        type(form->passwordField(), secret);
    }

    // Signs in with the button and waits until the attempt has ended.
    void signIn(const QString &address, const QString &secret)
    {
        fillIn(address, secret);
        form->signInButton()->click();
        waitUntilIdle();
    }

    void waitUntilIdle()
    {
        const QPointer<LoginForm> watched(form);
        // The QPointer turns null when the form goes with its screen, for example when the main
        // view replaces it; that counts as idle.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watched || !watched->isBusy(); }, 10000));
    }

    // The REST server answers the desktop login with `body` (status 200).
    void answerLoginWith(const std::string &body)
    {
        // A 200 fault replaces the server's own answer to the login POST, so only `body` decides
        // the outcome.
        stack.rest.addFault({.method = "POST", .pathPattern = loginPath, .status = 200, .body = body});
    }

    QString errorText() const
    {
        // The form is gone once its screen is replaced; the text is then empty.
        return !form || form->errorBox()->isHidden() ? QString() : form->errorBox()->text();
    }

    struct {
        std::string email;
        std::string password;
        std::int64_t id = 0;
    } doctor;
    DesktopLogin *login = nullptr;
    // A QPointer, so reads after the screen is deleted see null instead of a destroyed form.
    QPointer<LoginForm> form;
};

TEST_F(SignInTest, StoresTheSessionAndShowsTheMainView)
{
    signIn(QStringLiteral("  ") + email() + QStringLiteral(" \t"), password());
    // The trimmed address fails the check as typed: nothing is sent.
    EXPECT_EQ(form->emailField()->message(), QStringLiteral("Please enter a valid email"));
    // The surrounding spaces and tab make the address invalid, so not even the identity request
    // goes out.
    EXPECT_EQ(identityRequests(signInPath), 0u);

    signIn(email(), password());
    ASSERT_TRUE(showsMainView());
    EXPECT_EQ(window.navigator->depth(), 1);

    const std::optional<QString> &token = TokenStore::instance().token();
    ASSERT_TRUE(token && !token->isEmpty());
    // The same token must map to this doctor on the server, be saved under server_jwt, and come
    // with the doctor's preferences.
    EXPECT_EQ(stack.rest.doctorIdForToken(token->toStdString()), doctor.id);
    EXPECT_EQ(secrets->value(QStringLiteral("server_jwt")), *token);
    EXPECT_EQ(prefs().getInt(QStringLiteral("doctorId")), doctor.id);
    EXPECT_EQ(prefs().getBool(QStringLiteral("logged_in")), true);
    EXPECT_EQ(prefs().getString(QStringLiteral("userName")), email());
    // The identity session was started for the cloud requests.
    const std::optional<QString> refreshToken = secrets->value(QStringLiteral("identity_refresh_token"));
    ASSERT_TRUE(refreshToken && !refreshToken->isEmpty());
    // The Firebase session yields an ID token that the fake identity service accepts.
    const QString idToken = runTask(FirebaseApp::instance().auth().idToken());
    EXPECT_TRUE(stack.identity.isValidIdToken(idToken.toStdString()));
}

TEST_F(SignInTest, StoresTheKeepMeSignedInChoiceAsItIsWhenTheSessionIsWritten)
{
    EXPECT_TRUE(form->keepLoggedIn());
    // The choice made while the sign-in runs is the one stored.
    stack.identity.addFault({.pathPattern = signInPath, .hold = true});
    fillIn(email(), password());
    form->signInButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack.identity.heldCount() == 1; }, 5000));
    // The box is switched off while the identity request is held. After release, logged_in is
    // stored as false, so the value read when the session is written is the one kept.
    form->keepLoggedInBox()->click();
    EXPECT_FALSE(form->keepLoggedIn());
    stack.identity.releaseHeld();
    waitUntilIdle();

    ASSERT_TRUE(showsMainView());
    EXPECT_EQ(prefs().getBool(QStringLiteral("logged_in")), false);
    EXPECT_EQ(prefs().getInt(QStringLiteral("doctorId")), doctor.id);
}

TEST_F(SignInTest, EmptyFieldsShowBothMessagesAndSendNothing)
{
    form->signInButton()->click();
    EXPECT_EQ(form->emailField()->message(), QStringLiteral("Email is required"));
    EXPECT_EQ(form->passwordField()->message(), QStringLiteral("Password is required"));
    EXPECT_EQ(form->passwordField()->outlineColor(), QColor(0xDC, 0x26, 0x26));
    EXPECT_FALSE(form->isBusy());
    EXPECT_TRUE(form->signInButton()->isEnabled());

    // Seven characters is one short of the minimum. The valid address clears the email message,
    // and nothing is sent to either server.
    fillIn(email(), QStringLiteral("1234567"));
    form->signInButton()->click();
    EXPECT_EQ(form->emailField()->message(), QString());
    EXPECT_EQ(form->passwordField()->message(), QStringLiteral("Password must be at least 8 characters"));
    EXPECT_EQ(identityRequests(signInPath), 0u);
    EXPECT_EQ(restRequests("login-doctor-windows-platform/"), 0u);
}

TEST_F(SignInTest, TheEyeButtonShowsAndHidesThePassword)
{
    AccountTextField *field = form->passwordField();
    EXPECT_TRUE(field->isObscured());
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
    field->visibilityButton()->click();
    EXPECT_FALSE(field->isObscured());
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Normal);
    field->visibilityButton()->click();
    EXPECT_TRUE(field->isObscured());
    // Only the password field has a visibility button; for the email field it is null.
    EXPECT_EQ(form->emailField()->visibilityButton(), nullptr);
}

TEST_F(SignInTest, IdentityRefusalsShowTheirTextAndStoreNothing)
{
    signIn(email(), QStringLiteral("wrong-password"));
    EXPECT_EQ(errorText(), QStringLiteral("Incorrect email or password."));

    // Typing one character hides the box; the next attempt sets it anew.
    QTest::keyClicks(form->passwordField()->lineEdit(), QStringLiteral("x"));
    EXPECT_TRUE(form->errorBox()->isHidden());

    // With this off, an unknown address is refused with EMAIL_NOT_FOUND, which has its own text.
    stack.identity.setImprovedEmailPrivacy(false);
    signIn(QStringLiteral("nobody@example.com"), password());
    EXPECT_EQ(errorText(), QStringLiteral("No account found for that email."));

    stack.identity.setDisabled(doctor.email, true);
    signIn(email(), password());
    EXPECT_EQ(errorText(), QStringLiteral("This account has been disabled."));

    stack.identity.setDisabled(doctor.email, false);
    // A code the sign-in flow has no text for is shown as the service message unchanged, markup
    // included.
    stack.identity.addFault({.pathPattern = signInPath,
                             .status = 400,
                             .body = R"({"error":{"code":400,"message":"TOO_MANY_ATTEMPTS_TRY_LATER <b>now</b>"}})"});
    signIn(email(), password());
    EXPECT_EQ(errorText(), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER <b>now</b>"));

    // After identity refusals no REST login is attempted, nothing is stored, and the button works
    // again.
    EXPECT_EQ(restRequests("login-doctor-windows-platform/"), 0u);
    EXPECT_FALSE(TokenStore::instance().token());
    EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
    EXPECT_TRUE(form->signInButton()->isEnabled());
}

TEST_F(SignInTest, WithoutAnApiKeyTheAppIsNotConfigured)
{
    // With an empty key the flow stops before any identity request.
    startFirebase(QString());
    signIn(email(), password());
    EXPECT_EQ(errorText(), QStringLiteral("App not configured. Please reinstall."));
    EXPECT_EQ(identityRequests(signInPath), 0u);
}

// One shape of login answer. The flags say whether a token was stored and whether doctorId and
// logged_in were written.
struct LoginAnswer {
    const char *name;
    std::string body;
    QString errorText;   // empty: signed in
    bool tokenStored;
    bool prefsWritten;
};

void PrintTo(const LoginAnswer &answer, std::ostream *out)
{
    *out << answer.name;
}

class SignInAnswer : public SignInTest, public ::testing::WithParamInterface<LoginAnswer> {};

TEST_P(SignInAnswer, DecidesWhatIsStoredAndShown)
{
    const LoginAnswer &answer = GetParam();
    answerLoginWith(answer.body);
    signIn(email(), password());

    EXPECT_EQ(showsMainView(), answer.errorText.isEmpty());
    EXPECT_EQ(errorText(), answer.errorText);
    EXPECT_EQ(TokenStore::instance().token().has_value(), answer.tokenStored);
    EXPECT_EQ(secrets->value(QStringLiteral("server_jwt")).has_value(), answer.tokenStored);
    EXPECT_EQ(prefs().contains(QStringLiteral("doctorId")), answer.prefsWritten);
    EXPECT_EQ(prefs().contains(QStringLiteral("logged_in")), answer.prefsWritten);
}

// success false shows its message or "Login failed"; success with no data does the same. A missing
// success value or a non-object body gives the generic text. A token without an id is stored, but
// the preferences are not written. An empty token signs in with no token stored.
INSTANTIATE_TEST_SUITE_P(
    Answers, SignInAnswer,
    ::testing::Values(
        LoginAnswer{"RefusedWithMessage", R"({"meta":{"success":false,"message":"Doctor not found <i>x</i>"},"data":null})",
                    QStringLiteral("Doctor not found <i>x</i>"), false, false},
        LoginAnswer{"RefusedWithoutMessage", R"({"meta":{"success":false}})", QStringLiteral("Login failed"), false,
                    false},
        LoginAnswer{"SuccessWithoutData", R"({"meta":{"success":true,"message":"Welcome"}})", QStringLiteral("Welcome"),
                    false, false},
        LoginAnswer{"SuccessWithoutDataOrMessage", R"({"meta":{"success":true},"data":null})",
                    QStringLiteral("Login failed"), false, false},
        LoginAnswer{"NoSuccessValue", R"({"meta":{"message":"ok"},"data":{"id":7,"token":"t0k3n"}})", generic, false,
                    false},
        LoginAnswer{"TokenWithoutDoctorId", R"({"meta":{"success":true},"data":{"token":"t0k3n"}})", generic, true,
                    false},
        LoginAnswer{"EmptyToken", R"({"meta":{"success":true},"data":{"id":7,"token":"","username":"doc"}})", QString(),
                    false, true},
        LoginAnswer{"NotAnEnvelope", R"([1,2,3])", generic, false, false}),
    [](const ::testing::TestParamInfo<LoginAnswer> &info) { return std::string(info.param.name); });

TEST_F(SignInTest, ATokenWithoutDoctorIdNeverPairsWithAnEarlierDoctorsId)
{
    // Kept from an earlier doctor's session whose token could not be read.
    prefs().setInt(QStringLiteral("doctorId"), 999);
    prefs().setBool(QStringLiteral("logged_in"), true);
    // The answer has a token but no doctor id.
    answerLoginWith(R"({"meta":{"success":true},"data":{"token":"t0k3n"}})");
    signIn(email(), password());

    EXPECT_EQ(errorText(), generic);
    EXPECT_EQ(TokenStore::instance().token(), QStringLiteral("t0k3n"));
    // The stale id 999 is removed instead of being left beside the new token; logged_in is not
    // touched.
    EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
    EXPECT_EQ(prefs().getBool(QStringLiteral("logged_in")), true) << "left as it was";
    EXPECT_FALSE(showsMainView());
}

// An answer without a token of its own, after an earlier doctor's session.
class SignInWithoutToken : public SignInTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(SignInWithoutToken, DropsTheEarlierDoctorsToken)
{
    const std::int64_t earlier = stack.rest.addDoctor("earlier@example.com", "secret-pw-2", "Dr Earlier");
    const QString earlierToken = QString::fromStdString(stack.rest.issueToken(earlier));
    // The earlier doctor's token is stored before this sign-in, so the test can check it is
    // dropped.
    runTask(TokenStore::instance().setToken(earlierToken));
    answerLoginWith(GetParam());
    signIn(email(), password());

    ASSERT_TRUE(showsMainView());
    // An answer with no usable token clears the earlier one from both the token store and the
    // secret store, while the answer's id 7 is still kept.
    EXPECT_FALSE(TokenStore::instance().token());
    EXPECT_FALSE(secrets->value(QStringLiteral("server_jwt")));
    EXPECT_EQ(prefs().getInt(QStringLiteral("doctorId")), 7);
    // The new doctor's requests go without the earlier doctor's token.
    stack.rest.clearFaults();
    ListDiseasesRequest request;
    request.doctor_id = 7;
    (void)settled(repository->listDiseasesAPI(request));
    EXPECT_FALSE(stack.rest.requests().back().hasHeader("Authorization"));
}

// Names come from the index: 0 is the empty token, 1 the missing one.
INSTANTIATE_TEST_SUITE_P(Answers, SignInWithoutToken,
                         ::testing::Values(R"({"meta":{"success":true},"data":{"id":7,"token":""}})",
                                           R"({"meta":{"success":true},"data":{"id":7}})"),
                         [](const auto &info) { return std::string(info.index == 0 ? "EmptyToken" : "NoToken"); });

TEST_F(SignInTest, ARestFailureShowsTheGenericText)
{
    stack.rest.addFault({.method = "POST", .pathPattern = loginPath, .status = 500, .body = R"({"detail":"boom"})"});
    // Created before the sign-in, so it captures the lines logged during it.
    const LogCapture log;
    signIn(email(), password());
    EXPECT_EQ(errorText(), generic);
    EXPECT_FALSE(log.linesContaining(QStringLiteral("Desktop login post-auth failure")).isEmpty());
    EXPECT_FALSE(TokenStore::instance().token());
}

TEST_F(SignInTest, AnUnauthorisedLoginLeavesAFreshSignInScreen)
{
    // A 401 on the login call makes the session show a fresh sign-in screen in place of this one,
    // idle and with no error shown.
    stack.rest.addFault({.method = "POST", .pathPattern = loginPath, .status = 401, .body = R"({"detail":"no"})"});
    signIn(email(), password());
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() && topScreen() != login; }, 5000));
    auto *fresh = qobject_cast<DesktopLogin *>(topScreen());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(window.navigator->depth(), 1);
    EXPECT_TRUE(fresh->form()->errorBox()->isHidden());
    EXPECT_FALSE(fresh->form()->isBusy());
}

TEST_F(SignInTest, RepeatedEnterWhileSigningInStartsOneSignIn)
{
    // Held, so the three Enter presses and the later click all come while the first attempt is
    // busy. Exactly one identity request and one REST login follow.
    stack.identity.addFault({.pathPattern = signInPath, .hold = true});
    fillIn(email(), password());
    for (int i = 0; i < 3; ++i)
        pressEnter(form->passwordField());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack.identity.heldCount() == 1; }, 5000));
    form->signInButton()->click();
    EXPECT_TRUE(form->isBusy());
    EXPECT_FALSE(form->signInButton()->isEnabled());
    stack.identity.releaseHeld();
    waitUntilIdle();
    EXPECT_TRUE(showsMainView());
    EXPECT_EQ(identityRequests(signInPath), 1u);
    EXPECT_EQ(restRequests("login-doctor-windows-platform/"), 1u);
}

TEST_F(SignInTest, ASignInOfAClosedScreenStillStoresTheSession)
{
    stack.identity.addFault({.pathPattern = signInPath, .hold = true});
    fillIn(email(), password());
    form->signInButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack.identity.heldCount() == 1; }, 5000));
    const QPointer<DesktopLogin> closed(login);
    // The screen is popped while its identity request is held, and the wait lasts until it is
    // deleted.
    window.navigator->pop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closed; }, 5000));
    stack.identity.releaseHeld();

    // The identity session is the sign-in's last step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return secrets->value(QStringLiteral("identity_refresh_token")).has_value(); },
                                10000));
    // Lets events still queued after the last step run before the stored values and depth are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs().getInt(QStringLiteral("doctorId")), doctor.id);
    EXPECT_EQ(prefs().getBool(QStringLiteral("logged_in")), true);
    EXPECT_TRUE(TokenStore::instance().token());
    EXPECT_EQ(window.navigator->depth(), 0) << "no main view for a screen that was closed";
}

TEST_F(SignInTest, NoPasswordOrTokenReachesTheLog)
{
    const LogCapture log;
    // First a wrong password, then a server answer carrying its own token and a password but no
    // id, then a normal sign-in.
    signIn(email(), QStringLiteral("Wr0ng-pass-QRS"));
    answerLoginWith(R"({"meta":{"success":true},"data":{"token":"srv-T0KEN-123","password":"pw-FROM-server"}})");
    signIn(email(), password());
    stack.rest.clearFaults();
    signIn(email(), password());
    ASSERT_TRUE(showsMainView());

    QStringList secretsSeen{QStringLiteral("Wr0ng-pass-QRS"), password(), QStringLiteral("srv-T0KEN-123"),
                            QStringLiteral("pw-FROM-server"), *TokenStore::instance().token()};
    secretsSeen << idTokensSent();
    // Five fixed values plus at least two identity tokens: one from each of the two sign-ins that
    // reached the REST server.
    ASSERT_GE(secretsSeen.size(), 7);
    // The login response is logged, so the check below covers a line that could carry the server's
    // token.
    EXPECT_FALSE(log.linesContaining(QStringLiteral("Login Response: ")).isEmpty());
    expectNoneLogged(log.lines(), secretsSeen);
}

} // namespace
