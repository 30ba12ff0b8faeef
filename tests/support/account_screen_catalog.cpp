/*
 * Builds the account screenshots: each entry pairs a name and a window size with a function that
 * builds the screen, and some add a function that then drives it into a state worth capturing. The
 * preparers cast the built widget back to the type their builder made, so each preparer only works
 * with its matching builder.
 */
#include "support/account_screen_catalog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "view/init_screen/account_text_field.h"
#include "view/init_screen/busy_button.h"
#include "view/init_screen/desktop_forgot_password.h"
#include "view/init_screen/desktop_login.h"
#include "view/init_screen/desktop_sign_up.h"
#include "view/init_screen/error_box.h"
#include "view/init_screen/forgot_password_form.h"
#include "view/init_screen/login_form.h"
#include "view/init_screen/reset_email_sent_view.h"
#include "view/init_screen/sign_up_form.h"
#include "view/init_screen/sign_up_success_dialog.h"

#include <utility>

namespace {

constexpr QSize wide{1280, 800};
constexpr QSize accountNarrow{700, 800};
// The main window's narrowest and a low one: the dense sign-in sizes.
constexpr QSize low{1100, 700};

// A long address, shown in the success dialog and the reset confirmation.
const QString address = QStringLiteral("dr.anna-keller@my-clinic.example.com");

QWidget *signIn(QWidget *)
{
    return new DesktopLogin;
}

QWidget *signUp(QWidget *)
{
    return new DesktopSignUp;
}

QWidget *reset(QWidget *)
{
    return new DesktopForgotPassword;
}

// The sign-up screen on a navigator, so its success dialog can stand over it.
QWidget *signUpOnNavigator(QWidget *)
{
    // The sign-up page is pushed first, so the dialog that showSuccessDialog pushes later stands
    // over it; the navigator is returned as the screen.
    auto *navigator = new Navigator;
    (void)navigator->push(new PageRoute(new DesktopSignUp));
    return navigator;
}

void showSignInErrors(QWidget *screen)
{
    LoginForm *form = static_cast<DesktopLogin *>(screen)->form();
    // An incomplete address is typed before the click. The error box text is set directly rather
    // than coming from a sign-in attempt.
    form->emailField()->setText(QStringLiteral("doc@example"));
    form->signInButton()->click();
    form->errorBox()->setText(QStringLiteral("Incorrect email or password."));
}

void showSignUpMessages(QWidget *screen)
{
    SignUpForm *form = static_cast<DesktopSignUp *>(screen)->form();
    // The two passwords differ by one character before Create is clicked.
    form->passwordField()->setText(QStringLiteral("abcdefgh"));
    form->confirmField()->setText(QStringLiteral("abcdefg"));
    form->createButton()->click();
}

void showSuccessDialog(QWidget *screen)
{
    (void)static_cast<Navigator *>(screen)->push(new DialogRoute(new SignUpSuccessDialog(address)));
}

void showResetSent(QWidget *screen)
{
    ForgotPasswordForm *form = static_cast<DesktopForgotPassword *>(screen)->form();
    form->sentView()->setEmail(address);
    // Hiding the form and showing the sent view gives the state the reset-sent shot captures.
    form->formView()->hide();
    form->sentView()->show();
}

} // namespace

void addAccountScreens(QList<ScreenShot> &shots)
{
    // Four screens at two sizes make eight shots; three single states follow.
    for (const auto &[suffix, size] : {std::pair{QStringLiteral("wide"), wide}, std::pair{QStringLiteral("narrow"), accountNarrow}}) {
        shots.append({QStringLiteral("sign-in-") + suffix, size, signIn});
        shots.append({QStringLiteral("sign-up-") + suffix, size, signUp});
        shots.append({QStringLiteral("password-reset-") + suffix, size, reset});
        shots.append({QStringLiteral("password-reset-sent-") + suffix, size, reset, showResetSent});
    }
    shots.append({QStringLiteral("sign-in-dense-errors"), low, signIn, showSignInErrors});
    shots.append({QStringLiteral("sign-up-messages"), wide, signUp, showSignUpMessages});
    shots.append({QStringLiteral("sign-up-success-dialog"), wide, signUpOnNavigator, showSuccessDialog});
}
