/*
 * Tests the password-reset screen reached from the sign-in screen's forgot-password link, against
 * the fake identity service's reset endpoint. SetUp adds one account, shows a sign-in screen,
 * follows the link and keeps pointers to the reset screen and its form. send types an address,
 * clicks send and waits until the form is idle or gone, so each check reads a settled form. The
 * tests cover the sent confirmation and starting over, validation, refusals and failures, a
 * repeated Enter, and the ways back.
 */
#include "account_fixture.h"

#include "view/init_screen/back_button.h"
#include "view/init_screen/busy_button.h"
#include "view/init_screen/desktop_forgot_password.h"
#include "view/init_screen/error_box.h"
#include "view/init_screen/forgot_password_form.h"
#include "view/init_screen/link_label.h"
#include "view/init_screen/login_form.h"
#include "view/init_screen/reset_email_sent_view.h"

#include <QPointer>

namespace {

// The reset endpoint on the identity service; the tests count requests to it and inject faults on
// it.
const std::string resetPath = "/v1/accounts:sendOobCode";

class ForgotPasswordTest : public AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        stack.identity.addAccount("doc@example.com", "secret-pw-1");
        login = show(new DesktopLogin);
        login->form()->forgotPasswordLink()->clicked();
        QCoreApplication::processEvents();
        // qobject_cast yields null when the top page is not the reset screen, and the assertion
        // then ends SetUp.
        reset = qobject_cast<DesktopForgotPassword *>(topScreen());
        ASSERT_TRUE(reset);
        form = reset->form();
    }

    void send(const QString &address)
    {
        type(form->emailField(), address);
        form->sendButton()->click();
        // The QPointer turns null if the form is deleted with its screen, so the wait ends instead
        // of reading a destroyed form.
        const QPointer<ForgotPasswordForm> watched(form);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watched || !watched->isBusy(); }, 10000));
    }

    // Empty while the box is hidden, so text left in a hidden box does not count as an error.
    QString errorText() const { return form->errorBox()->isHidden() ? QString() : form->errorBox()->text(); }
    std::vector<std::string> mails() const { return stack.identity.resetMailsSent(); }

    DesktopLogin *login = nullptr;
    DesktopForgotPassword *reset = nullptr;
    ForgotPasswordForm *form = nullptr;
};

TEST_F(ForgotPasswordTest, ConfirmsTheAddressAsTypedAndCanStartOver)
{
    // The confirmation echoes the address as typed, while the fake service records the mail under
    // the lowercase account address.
    send(QStringLiteral("Doc@Example.com"));
    ASSERT_TRUE(form->emailSent());
    EXPECT_TRUE(form->formView()->isHidden());
    EXPECT_FALSE(form->sentView()->isHidden());
    EXPECT_EQ(form->sentView()->email(), QStringLiteral("Doc@Example.com"));
    EXPECT_EQ(mails(), std::vector<std::string>({"doc@example.com"}));

    // Try again brings the form back to its empty start: no text, no error, and an enabled button.
    form->sentView()->tryAgainLink()->clicked();
    EXPECT_FALSE(form->emailSent());
    EXPECT_TRUE(form->emailField()->text().isEmpty());
    EXPECT_TRUE(form->errorBox()->isHidden());
    EXPECT_TRUE(form->sendButton()->isEnabled());

    stack.identity.addAccount("other@example.com", "secret-pw-2");
    send(QStringLiteral("other@example.com"));
    EXPECT_EQ(form->sentView()->email(), QStringLiteral("other@example.com"));

    // From the confirmation a new sign-in screen replaces this one.
    form->sentView()->backButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DesktopLogin *>(topScreen()) && topScreen() != login; },
                                5000));
    // Depth 2 means the new sign-in screen sits above the original one, which the reset screen had
    // been pushed on.
    EXPECT_EQ(window.navigator->depth(), 2);
}

TEST_F(ForgotPasswordTest, AnInvalidAddressIsNeverSent)
{
    // The trailing space is not trimmed, so the address is invalid. An empty address then gets the
    // required message, and neither attempt reaches the service.
    send(QStringLiteral("doc@example.com "));
    EXPECT_EQ(form->emailField()->message(), QStringLiteral("Please enter a valid email"));
    send(QString());
    EXPECT_EQ(form->emailField()->message(), QStringLiteral("Email is required"));
    EXPECT_EQ(identityRequests(resetPath), 0u);
    EXPECT_FALSE(form->emailSent());
}

TEST_F(ForgotPasswordTest, RefusalsShowTheirTextAndKeepTheForm)
{
    // With this turned off, the fake service refuses the unknown address and EMAIL_NOT_FOUND's
    // text is shown.
    stack.identity.setImprovedEmailPrivacy(false);
    send(QStringLiteral("nobody@example.com"));
    EXPECT_EQ(errorText(), QStringLiteral("No account found with this email address."));
    EXPECT_FALSE(form->emailSent());
    EXPECT_EQ(form->emailField()->text(), QStringLiteral("nobody@example.com"));

    // One typed character hides the error box.
    QTest::keyClicks(form->emailField()->lineEdit(), QStringLiteral("x"));
    EXPECT_TRUE(form->errorBox()->isHidden());

    // A 400 whose code the flow has no text for shows the code itself.
    stack.identity.addFault({.pathPattern = resetPath,
                             .status = 400,
                             .body = R"({"error":{"code":400,"message":"RESET_PASSWORD_EXCEED_LIMIT"}})"});
    send(QStringLiteral("doc@example.com"));
    EXPECT_EQ(errorText(), QStringLiteral("RESET_PASSWORD_EXCEED_LIMIT"));

    stack.identity.clearFaults();
    // A non-JSON 502 falls back to the generic text, and the button can be used again.
    stack.identity.addFault({.pathPattern = resetPath, .status = 502, .body = "Bad gateway", .contentType = "text/html"});
    send(QStringLiteral("doc@example.com"));
    EXPECT_EQ(errorText(), QStringLiteral("Something went wrong. Please try again."));
    EXPECT_TRUE(form->sendButton()->isEnabled());
}

TEST_F(ForgotPasswordTest, EnterWhileARequestRunsSendsOneRequest)
{
    // A held request stays pending until releaseHeld, so the later presses land while the form is
    // busy.
    stack.identity.addFault({.pathPattern = resetPath, .hold = true});
    type(form->emailField(), QStringLiteral("doc@example.com"));
    for (int i = 0; i < 3; ++i)
        pressEnter(form->emailField());
    // One held request shows the first Enter reached the service; the other two were ignored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack.identity.heldCount() == 1; }, 5000));
    EXPECT_FALSE(form->sendButton()->isEnabled());
    stack.identity.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->emailSent(); }, 10000));
    EXPECT_EQ(identityRequests(resetPath), 1u);
}

TEST_F(ForgotPasswordTest, TheBackControlsReturnToTheSignInScreenBeneath)
{
    // The back link returns to the original sign-in screen, leaving only it on the stack. The same
    // is then checked for the back button on a second reset screen.
    form->backLink()->clicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == login; }, 5000));
    EXPECT_EQ(window.navigator->depth(), 1);

    login->form()->forgotPasswordLink()->clicked();
    QCoreApplication::processEvents();
    auto *again = qobject_cast<DesktopForgotPassword *>(topScreen());
    ASSERT_TRUE(again);
    again->form()->backButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == login; }, 5000));
}

} // namespace
