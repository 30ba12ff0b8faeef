/*
 * Builds the password-reset form inside a CenteredColumn that holds two views, the entry form and
 * the confirmation view, shown one at a time. Typing clears the error box. Return in the field or
 * the send button runs _handleForgotPassword, which validates the address, marks the form busy and
 * awaits PasswordResetFlow::run. It then either switches to the confirmation view or shows the
 * returned error. The back button and back link close this screen through AccountNavigation. The
 * confirmation's back action replaces the screen with a new DesktopLogin, and its other action
 * returns to an empty entry form.
 */
#include "view/init_screen/forgot_password_form.h"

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
#include "view/init_screen/password_reset_flow.h"
#include "view/init_screen/reset_email_sent_view.h"
#include "widgets/icon_tile.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int horizontalMargin = 80;
constexpr int resetVerticalMargin = 24;
constexpr int maxWidth = 400;

// A centred line: stretches on both sides keep the arrow and the link together in the middle, 6 px
// apart.
QWidget *backLinkLine(LinkLabel *link)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addStretch(1);
    row->addWidget(FormParts::symbol(QStringLiteral("arrow_back"), AccountStyle::brandBlue, 16));
    row->addWidget(link);
    row->addStretch(1);
    return line;
}

} // namespace

ForgotPasswordForm::ForgotPasswordForm(QWidget *parent)
    : QWidget(parent)
    , m_area(new CenteredColumn(this))
    , m_formView(new QWidget)
    , m_back(new BackButton)
    , m_error(new ErrorBox)
    , m_email(new AccountTextField(QStringLiteral("Enter your email"), QStringLiteral("mail"),
                                   AccountTextField::Kind::Email))
    , m_send(new BusyButton(QStringLiteral("Send Reset Link"), 56))
    , m_backLink(new LinkLabel(QStringLiteral("Back to Sign In")))
    , m_sentView(new ResetEmailSentView)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    // The column is at most 400 px wide, with 80 px side margins that give way to content and 24
    // px above and below.
    m_area->setMetrics(horizontalMargin, resetVerticalMargin, maxWidth);

    auto *topRow = new QHBoxLayout;
    topRow->setSpacing(16);
    topRow->addWidget(m_back);
    topRow->addWidget(new LogoRow(24), 1);

    const IconTile::Look emblemLook{.size = 64,
                                    .iconSize = 32,
                                    .radius = 16,
                                    .fill = withOpacity(AccountStyle::brandBlue, 0.1),
                                    .iconColor = AccountStyle::brandBlue};

    auto *form = new QVBoxLayout(m_formView);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addLayout(topRow);
    form->addSpacing(40);
    form->addWidget(new IconTile(AccountStyle::icon(QStringLiteral("lock_reset")), emblemLook), 0, Qt::AlignLeft);
    form->addSpacing(24);
    form->addWidget(FormParts::headline(QStringLiteral("Forgot password?"), 32));
    form->addSpacing(8);
    form->addWidget(FormParts::subtitle(QStringLiteral("No worries! Enter your email and we'll send you a reset link."), 15));
    form->addSpacing(32);
    // errorRow adds the 20 px gap under the box, so hiding the box removes that gap too.
    form->addLayout(FormParts::errorRow(m_error));
    FormParts::addLabelledField(form, QStringLiteral("Email"), m_email);
    form->addSpacing(24);
    form->addWidget(m_send);
    form->addSpacing(24);
    form->addWidget(backLinkLine(m_backLink));

    QVBoxLayout *column = m_area->columnLayout();
    column->addWidget(m_formView);
    column->addWidget(m_sentView);
    // Both views sit in the same column; only the entry form shows at first.
    m_sentView->hide();

    // Any edit to the address clears the previous failure message.
    connect(m_email, &AccountTextField::textChanged, m_error, [this] { m_error->setText(QString()); });
    connect(m_email, &AccountTextField::submitted, this, [this] { _handleForgotPassword(); });
    connect(m_send, &BusyButton::clicked, this, [this] { _handleForgotPassword(); });
    connect(m_back, &BackButton::clicked, this, [this] { AccountNavigation::close(this); });
    connect(m_backLink, &LinkLabel::clicked, this, [this] { AccountNavigation::close(this); });
    connect(m_sentView, &ResetEmailSentView::backToSignIn, this,
            [this] { AccountNavigation::replace(this, [] { return new DesktopLogin; }); });
    // Returns to the entry form and empties the field. setEmailSent(false) runs first, so the sent
    // view keeps the old address until it is next shown.
    connect(m_sentView, &ResetEmailSentView::tryDifferentEmail, this, [this] {
        setEmailSent(false);
        m_email->setText(QString());
    });
}

QCoro::Task<> ForgotPasswordForm::_handleForgotPassword()
{
    // m_busy stays true from setBusy(true) until the outcome is handled, so a second click or
    // Return while a request runs is dropped.
    if (m_busy)
        co_return;
    m_error->setText(QString());
    const QString message = EmailValidation::_validateEmail(m_email->text());
    // An empty message also clears any message the field showed from an earlier attempt.
    m_email->setMessage(message);
    if (!message.isEmpty())
        co_return;
    // The request only starts once the address passes validation.
    setBusy(true);

    // The form can be destroyed or taken off screen while the request is awaited. The guarded
    // pointer and the shown check stop the code below from touching it in that case.
    QPointer<ForgotPasswordForm> self(this);
    QCoro::Task<PasswordResetFlow::Outcome> sending = PasswordResetFlow::run(m_email->text());
    const PasswordResetFlow::Outcome outcome = co_await sending;
    if (!self || !AccountNavigation::isShown(self))
        co_return;
    // On success the confirmation replaces the entry form; on failure the flow's error text goes
    // into the error box and the entry form stays.
    if (outcome.sent)
        setEmailSent(true);
    else
        m_error->setText(outcome.errorText);
    // Busy ends only after the outcome is on screen, so the button cannot restart the request in
    // between.
    setBusy(false);
}

void ForgotPasswordForm::setBusy(bool busy)
{
    m_busy = busy;
    m_send->setBusy(busy);
}

void ForgotPasswordForm::setEmailSent(bool sent)
{
    m_emailSent = sent;
    // The address is copied into the confirmation view only when switching to it.
    if (sent)
        m_sentView->setEmail(m_email->text());
    m_formView->setVisible(!sent);
    m_sentView->setVisible(sent);
}
