/*
 * Builds the sign-in form inside a CenteredColumn, from the logo down to the create-account line
 * and an info card. Two settings adjust it. Compact, set by the owner, shows the info card; dense,
 * chosen from the form's own size on resize, swaps normal sizes for denser ones through fonts, the
 * button height and four resizable spacers. Sign-in runs _handleLogin, which validates both
 * fields, awaits SignInFlow::run and on success replaces every screen with the main view. The two
 * links push the reset and sign-up screens above this one.
 */
#include "view/init_screen/login_form.h"

#include "framework/screen_factory.h"
#include "view/init_screen/account_logging.h"
#include "view/init_screen/account_navigation.h"
#include "view/init_screen/account_style.h"
#include "view/init_screen/account_text_field.h"
#include "view/init_screen/busy_button.h"
#include "view/init_screen/centered_column.h"
#include "view/init_screen/desktop_forgot_password.h"
#include "view/init_screen/desktop_sign_up.h"
#include "view/init_screen/email_validation.h"
#include "view/init_screen/error_box.h"
#include "view/init_screen/form_parts.h"
#include "view/init_screen/link_label.h"
#include "view/init_screen/logo_row.h"
#include "view/init_screen/sign_in_flow.h"
#include "view/init_screen/tinted_box.h"
#include "widgets/text_montserrat.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The sizes that change with density; the others stay.
struct Sizes {
    int horizontalMargin;
    int maxWidth;
    qreal productName;
    int gapBelowLogo;
    qreal headline;
    qreal subtitle;
    int gapBelowSubtitle;
    int gapBelowCheckBox;
    int buttonHeight;
    int gapBelowButton;
};

// Fields in declaration order. Dense narrows the side margins from 80 to 28 but lets the column
// grow from 400 to 460 px; the other values shrink.
constexpr Sizes normalSizes{80, 400, 28, 48, 32, 15, 40, 32, 56, 32};
constexpr Sizes denseSizes{28, 460, 24, 28, 26, 14, 28, 24, 52, 24};
// The same 24 px above and below in both densities.
constexpr int loginVerticalMargin = 24;

QSpacerItem *gap()
{
    // Starts at zero height; setDense gives each gap its real height. The Minimum horizontal
    // policy adds no width demand.
    return new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void setGap(QSpacerItem *spacer, int height)
{
    // changeSize alone does not relayout; setDense invalidates the column layout after resizing
    // all four gaps.
    spacer->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QWidget *makeInfoCard()
{
    auto *card = new TintedBox(AccountStyle::cardTint, 16);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(6);
    column->addWidget(new TextMontserrat(QStringLiteral("Cross-platform document management"),
                                         {.size = 15, .color = AccountStyle::ink, .weight = 600}));
    column->addWidget(new TextMontserrat(
        QStringLiteral("Use Vandro across mobile and desktop with cloud or local storage options."),
        {.size = 13, .color = AccountStyle::muted, .lineHeight = 1.5}));
    return card;
}

} // namespace

LoginForm::LoginForm(bool compact, QWidget *parent)
    : QWidget(parent)
    , m_area(new CenteredColumn(this))
    , m_logo(new LogoRow(normalSizes.productName))
    , m_headline(FormParts::headline(QStringLiteral("Welcome back"), normalSizes.headline))
    , m_subtitle(FormParts::subtitle(QStringLiteral("Sign in to continue managing your documents"),
                                     normalSizes.subtitle))
    , m_error(new ErrorBox)
    , m_email(new AccountTextField(QStringLiteral("Enter your email"), QStringLiteral("mail"),
                                   AccountTextField::Kind::Email))
    , m_password(new AccountTextField(QStringLiteral("Enter your password"), QStringLiteral("lock"),
                                      AccountTextField::Kind::Password))
    , m_forgot(new LinkLabel(QStringLiteral("Forgot password?")))
    , m_keepBox(new QCheckBox(QStringLiteral("Keep me logged in")))
    , m_signIn(new BusyButton(QStringLiteral("Sign In"), normalSizes.buttonHeight))
    , m_createAccount(new LinkLabel(QStringLiteral("Create account")))
    , m_infoCard(makeInfoCard())
    , m_gapBelowLogo(gap())
    , m_gapBelowSubtitle(gap())
    , m_gapBelowCheckBox(gap())
    , m_gapBelowButton(gap())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);

    // The check box starts from the stored keep-logged-in value, and the toggled connection below
    // writes changes back to it.
    m_keepBox->setChecked(*m_keepLoggedIn);
    m_keepBox->setFont(TextMontserrat::montserrat(14, 500));
    m_keepBox->setCursor(Qt::PointingHandCursor);
    m_keepBox->setStyleSheet(QStringLiteral(
        "QCheckBox { spacing: 10px; color: #041227; }"
        "QCheckBox::indicator { width: 18px; height: 18px; border-radius: 5px; border: 1.5px solid #CBD5E1;"
        " background: #FFFFFF; }"
        "QCheckBox::indicator:checked { background: #3D5A80; border-color: #3D5A80;"
        " image: url(:/account/icons/check_white.svg); }"));

    auto *forgotRow = new QHBoxLayout;
    forgotRow->addStretch(1);
    forgotRow->addWidget(m_forgot);

    // The info card and its gap only in the compact layout.
    auto *infoRow = new QVBoxLayout;
    // The 32 px gap is the layout's top margin, so it takes room only while the card shows.
    infoRow->setContentsMargins(0, 32, 0, 0);
    infoRow->addWidget(m_infoCard);

    QVBoxLayout *column = m_area->columnLayout();
    column->addWidget(m_logo);
    // The four spacers are kept as members so setDense can resize them later.
    column->addSpacerItem(m_gapBelowLogo);
    column->addWidget(m_headline);
    column->addSpacing(8);
    column->addWidget(m_subtitle);
    column->addSpacerItem(m_gapBelowSubtitle);
    column->addLayout(FormParts::errorRow(m_error));
    FormParts::addLabelledField(column, QStringLiteral("Email"), m_email);
    column->addSpacing(20);
    FormParts::addLabelledField(column, QStringLiteral("Password"), m_password);
    column->addSpacing(12);
    column->addLayout(forgotRow);
    column->addSpacing(12);
    column->addWidget(m_keepBox);
    column->addSpacerItem(m_gapBelowCheckBox);
    column->addWidget(m_signIn);
    column->addSpacerItem(m_gapBelowButton);
    column->addWidget(FormParts::linkLine(QStringLiteral("Don't have an account? "), m_createAccount));
    column->addLayout(infoRow);

    connect(m_email, &AccountTextField::textChanged, this, [this] { setErrorText(QString()); });
    connect(m_password, &AccountTextField::textChanged, this, [this] { setErrorText(QString()); });
    // Return in the email field moves on to the password; Return in the password field submits.
    connect(m_email, &AccountTextField::submitted, this, [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &AccountTextField::submitted, this, [this] { _handleLogin(); });
    connect(m_signIn, &BusyButton::clicked, this, [this] { _handleLogin(); });
    connect(m_keepBox, &QCheckBox::toggled, this, [this](bool checked) { *m_keepLoggedIn = checked; });
    connect(m_forgot, &LinkLabel::clicked, this,
            [this] { AccountNavigation::push(this, [] { return new DesktopForgotPassword; }); });
    connect(m_createAccount, &LinkLabel::clicked, this,
            [this] { AccountNavigation::push(this, [] { return new DesktopSignUp; }); });

    // Set directly, because setCompact does nothing when the value already equals m_compact.
    m_compact = compact;
    m_infoCard->setVisible(compact);
    // Applies the normal sizes and gives the column its first margins and maximum width.
    setDense(false);
}

void LoginForm::setCompact(bool compact)
{
    // Repeated calls from every resize with the same value do nothing.
    if (compact == m_compact)
        return;
    m_compact = compact;
    m_infoCard->setVisible(compact);
}

QString LoginForm::_validatePassword(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Password is required");
    // length() counts UTF-16 code units. Example: "1234567" gets the too-short message, "12345678"
    // passes.
    if (text.length() < 8)
        return QStringLiteral("Password must be at least 8 characters");
    return QString();
}

void LoginForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only when it opens: coming back from a screen above it, the focus
    // returns where it was.
    if (m_shown)
        return;
    m_shown = true;
    // The email field takes focus the first time the form shows.
    m_email->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void LoginForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Dense when either dimension falls below its threshold. setDense runs only on a change, since
    // it invalidates the column layout.
    const bool dense = width() < denseBelowWidth || height() < denseBelowHeight;
    if (dense != m_dense)
        setDense(dense);
}

QCoro::Task<> LoginForm::_handleLogin()
{
    // A sign-in already running makes this call a no-op until setBusy(false).
    if (m_busy)
        co_return;
    setErrorText(QString());
    const QString emailMessage = EmailValidation::_validateEmail(m_email->text());
    const QString passwordMessage = _validatePassword(m_password->text());
    m_email->setMessage(emailMessage);
    m_password->setMessage(passwordMessage);
    // Both messages are set before returning, so both faulty fields show their errors at once.
    if (!emailMessage.isEmpty() || !passwordMessage.isEmpty())
        co_return;
    setBusy(true);

    // The form may be destroyed or taken off screen during the await. In that case the code below
    // must not touch it.
    QPointer<LoginForm> self(this);
    QCoro::Task<SignInFlow::Outcome> signingIn = SignInFlow::run(m_email->text(), m_password->text(), m_keepLoggedIn);
    const SignInFlow::Outcome outcome = co_await signingIn;
    if (!self || !AccountNavigation::isShown(self))
        co_return;
    if (outcome.signedIn) {
        // Building the main view can throw. The failure is logged, a generic error is shown, and
        // the form stays usable.
        try {
            AccountNavigation::replaceAll(this, [] { return ScreenFactory::createMainView(); });
        } catch (const std::exception &error) {
            qCWarning(lcAccount).noquote() << "Desktop login post-auth failure:" << error.what();
            setErrorText(SignInFlow::genericError);
        }
    } else {
        setErrorText(outcome.errorText);
    }
    // Busy is also cleared after a successful replaceAll; the self check above already showed the
    // form was still alive before it.
    setBusy(false);
}

void LoginForm::setDense(bool dense)
{
    m_dense = dense;
    // Chooses one set of sizes; everything below comes from it.
    const Sizes &sizes = dense ? denseSizes : normalSizes;
    m_logo->setNameSize(sizes.productName);
    FormParts::resize(m_headline, sizes.headline);
    FormParts::resize(m_subtitle, sizes.subtitle);
    setGap(m_gapBelowLogo, sizes.gapBelowLogo);
    setGap(m_gapBelowSubtitle, sizes.gapBelowSubtitle);
    setGap(m_gapBelowCheckBox, sizes.gapBelowCheckBox);
    setGap(m_gapBelowButton, sizes.gapBelowButton);
    m_signIn->setFixedHeight(sizes.buttonHeight);
    // Invalidating first makes the new spacer heights count before setMetrics re-places the
    // column.
    m_area->columnLayout()->invalidate();
    m_area->setMetrics(sizes.horizontalMargin, loginVerticalMargin, sizes.maxWidth);
}

void LoginForm::setBusy(bool busy)
{
    m_busy = busy;
    m_signIn->setBusy(busy);
}

void LoginForm::setErrorText(const QString &text)
{
    // The one place where the error box's text is set, used by the clearing connections and by
    // _handleLogin.
    m_error->setText(text);
}
