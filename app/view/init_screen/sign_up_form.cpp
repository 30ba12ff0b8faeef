/*
 * Builds the sign-up screen inside a centred column and drives it. Editing any field clears the
 * error box, and Return moves the focus from the name field through to the confirmation. The last
 * Return or the button starts _handleSignUp, which validates all four fields and runs SignUpFlow
 * with the loading state on. On success it pushes the confirmation dialog, and a true result from
 * that dialog swaps this screen for the sign-in screen. The static _validate methods hold the
 * field rules, and validateAll applies them, showing each message under its field.
 */
#include "view/init_screen/sign_up_form.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "view/init_screen/account_navigation.h"
#include "view/init_screen/account_style.h"
#include "view/init_screen/account_text_field.h"
#include "view/init_screen/back_button.h"
#include "view/init_screen/busy_button.h"
#include "view/init_screen/centered_column.h"
#include "view/init_screen/desktop_login.h"
#include "view/init_screen/email_validation.h"
#include "view/init_screen/error_box.h"
#include "view/init_screen/form_parts.h"
#include "view/init_screen/link_label.h"
#include "view/init_screen/logo_row.h"
#include "view/init_screen/sign_up_flow.h"
#include "view/init_screen/sign_up_success_dialog.h"
#include "widgets/text_montserrat.h"

#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
// The side margin, the top and bottom margin, and the widest the column may grow, all passed to
// the centred column.
constexpr int horizontalMargin = 40;
constexpr int signUpVerticalMargin = 24;
constexpr int maxWidth = 400;
constexpr int fieldGap = 16;
} // namespace

SignUpForm::SignUpForm(QWidget *parent)
    : QWidget(parent)
    , m_area(new CenteredColumn(this))
    , m_back(new BackButton)
    , m_error(new ErrorBox)
    , m_name(new AccountTextField(QStringLiteral("Enter your full name"), QStringLiteral("person"),
                                  AccountTextField::Kind::Name))
    , m_email(new AccountTextField(QStringLiteral("Enter your email"), QStringLiteral("mail"),
                                   AccountTextField::Kind::Email))
    , m_password(new AccountTextField(QStringLiteral("Create a password"), QStringLiteral("lock"),
                                      AccountTextField::Kind::Password))
    , m_confirm(new AccountTextField(QStringLiteral("Confirm your password"), QStringLiteral("lock"),
                                     AccountTextField::Kind::Password))
    , m_create(new BusyButton(QStringLiteral("Create Account"), 56))
    , m_signIn(new LinkLabel(QStringLiteral("Sign in")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    m_area->setMetrics(horizontalMargin, signUpVerticalMargin, maxWidth);

    QVBoxLayout *column = m_area->columnLayout();
    column->addWidget(m_back, 0, Qt::AlignLeft);
    column->addSpacing(16);
    column->addWidget(new LogoRow(24));
    column->addSpacing(24);
    column->addWidget(FormParts::headline(QStringLiteral("Create account"), 30));
    column->addSpacing(8);
    column->addWidget(FormParts::subtitle(QStringLiteral("Get started with Vandro today"), 15));
    column->addSpacing(28);
    column->addLayout(FormParts::errorRow(m_error));
    FormParts::addLabelledField(column, QStringLiteral("Full Name"), m_name);
    column->addSpacing(fieldGap);
    FormParts::addLabelledField(column, QStringLiteral("Email"), m_email);
    column->addSpacing(fieldGap);
    FormParts::addLabelledField(column, QStringLiteral("Password"), m_password);
    column->addSpacing(6);
    column->addWidget(new TextMontserrat(QStringLiteral("Must be 8+ chars with uppercase, lowercase & number"),
                                         {.size = 12, .color = AccountStyle::muted}));
    column->addSpacing(fieldGap);
    FormParts::addLabelledField(column, QStringLiteral("Confirm Password"), m_confirm);
    column->addSpacing(28);
    column->addWidget(m_create);
    column->addSpacing(24);
    column->addWidget(FormParts::linkLine(QStringLiteral("Already have an account? "), m_signIn));

    // Any edit clears the error box, since its text may no longer hold for the new input.
    for (AccountTextField *field : {m_name, m_email, m_password, m_confirm})
        connect(field, &AccountTextField::textChanged, m_error, [this] { m_error->setText(QString()); });
    // With the confirmation filled in, every change of the password brings
    // all four messages up to date.
    connect(m_password, &AccountTextField::textChanged, this, [this] {
        if (!m_confirm->text().isEmpty())
            validateAll();
    });
    connect(m_name, &AccountTextField::submitted, this, [this] { m_email->setFocus(Qt::TabFocusReason); });
    connect(m_email, &AccountTextField::submitted, this, [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &AccountTextField::submitted, this, [this] { m_confirm->setFocus(Qt::TabFocusReason); });
    connect(m_confirm, &AccountTextField::submitted, this, [this] { _handleSignUp(); });
    connect(m_create, &BusyButton::clicked, this, [this] { _handleSignUp(); });
    // Back closes this screen; the link replaces it with a new sign-in screen instead of stacking
    // one on top.
    connect(m_back, &BackButton::clicked, this, [this] { AccountNavigation::close(this); });
    connect(m_signIn, &LinkLabel::clicked, this,
            [this] { AccountNavigation::replace(this, [] { return new DesktopLogin; }); });
}

QString SignUpForm::_validateName(const QString &text)
{
    // The name is trimmed first, so "  A " counts as one character and fails the two-character
    // rule.
    const QString name = text.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Name is required");
    if (name.length() < 2)
        return QStringLiteral("Name must be at least 2 characters");
    return QString();
}

QString SignUpForm::_validatePassword(const QString &text)
{
    // Three look-aheads each need one lowercase letter, one uppercase letter and one digit
    // anywhere in the text. The pattern is anchored, so the whole text must match, and it is built
    // once for all calls.
    static const QRegularExpression mixed(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((?=.*[a-z])(?=.*[A-Z])(?=.*\d).+)")));
    // The checks run in order and the first failure wins: "abc" reports the length, "abcdefgh" the
    // missing mix, and "Abcdefg1" passes.
    if (text.isEmpty())
        return QStringLiteral("Password is required");
    if (text.length() < 8)
        return QStringLiteral("Password must be at least 8 characters");
    if (!mixed.match(text).hasMatch())
        return QStringLiteral("Include uppercase, lowercase, and number");
    return QString();
}

QString SignUpForm::_validateConfirmPassword(const QString &text, const QString &password)
{
    if (text.isEmpty())
        return QStringLiteral("Please confirm your password");
    // The comparison is exact, with no trimming, so trailing spaces count.
    if (text != password)
        return QStringLiteral("Passwords do not match");
    return QString();
}

bool SignUpForm::validateAll()
{
    // All four messages are set before any of them is checked, so every field shows its current
    // problem at once instead of stopping at the first.
    m_name->setMessage(_validateName(m_name->text()));
    m_email->setMessage(EmailValidation::_validateEmail(m_email->text()));
    m_password->setMessage(_validatePassword(m_password->text()));
    m_confirm->setMessage(_validateConfirmPassword(m_confirm->text(), m_password->text()));
    for (const AccountTextField *field : {m_name, m_email, m_password, m_confirm}) {
        if (!field->message().isEmpty())
            return false;
    }
    return true;
}

QCoro::Task<> SignUpForm::_handleSignUp()
{
    // A second Return or click while a request is running is ignored.
    if (m_loading)
        co_return;
    m_error->setText(QString());
    if (!validateAll())
        co_return;
    setLoading(true);

    // The form may be destroyed or navigated away from during the await; this guard keeps the
    // widgets from being touched after that.
    QPointer<SignUpForm> self(this);
    // The texts are passed raw, because the flow trims the name and the email itself.
    QCoro::Task<SignUpFlow::Outcome> signingUp = SignUpFlow::run(m_name->text(), m_email->text(), m_password->text());
    const SignUpFlow::Outcome outcome = co_await signingUp;
    if (!self || !AccountNavigation::isShown(self))
        co_return;
    if (outcome.registered)
        _showSuccessDialog();
    else
        m_error->setText(outcome.errorText);
    setLoading(false);
}

QCoro::Task<> SignUpForm::_showSuccessDialog()
{
    // Without a navigator the dialog cannot be shown, and the form stays as it is.
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    QPointer<SignUpForm> self(this);
    auto *dialog = new SignUpSuccessDialog(m_email->text());
    // The route ignores taps on the scrim, so the dialog's own result decides, and only a true
    // result leads on to sign-in.
    QCoro::Task<QVariant> showing = navigator->push(new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored));
    const QVariant result = co_await showing;
    // A false or missing result, or a form that is gone or no longer shown, leaves the screen in
    // place.
    if (!self || !AccountNavigation::isShown(self) || !result.toBool())
        co_return;
    AccountNavigation::replace(this, [] { return new DesktopLogin; });
}

void SignUpForm::setLoading(bool loading)
{
    // The re-entry guard and the button's busy look are set together here, so they cannot drift
    // apart.
    m_loading = loading;
    m_create->setBusy(loading);
}
