/*
 * Lays out the reset confirmation as one centred column: a success-coloured emblem, the headline,
 * the address chip, the spam hint, the back button and the retry link. The view's only state is
 * the address text, which the owner fills through setEmail and reads back through email. The
 * button and the link just re-emit their clicks as the view's own signals, so the owner decides
 * where each one leads.
 */
#include "view/init_screen/reset_email_sent_view.h"

#include "view/init_screen/account_style.h"
#include "view/init_screen/busy_button.h"
#include "view/init_screen/form_parts.h"
#include "view/init_screen/link_label.h"
#include "view/init_screen/tinted_box.h"
#include "widgets/icon_tile.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int sentIconSize = 18;
constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

// Every symbol in this view has one size, so only the name and the colour vary from call to call.
QLabel *symbol(const QString &name, const QColor &color)
{
    return FormParts::symbol(name, color, sentIconSize);
}

} // namespace

ResetEmailSentView::ResetEmailSentView(QWidget *parent)
    : QWidget(parent)
    // The address shows whole, as typed, on as many lines as it needs.
    , m_email(new TextMontserrat(QString(), {.size = 14,
                                             .color = AccountStyle::ink,
                                             .weight = 600,
                                             .wrap = TextWrap::Anywhere}))
    , m_back(new BusyButton(QStringLiteral("Back to Sign In"), 56))
    , m_tryAgain(new LinkLabel(QStringLiteral("Try a different email")))
{
    // A radius of half the size, 44 of 88, makes the emblem a circle on a faint tint of the
    // success colour.
    const IconTile::Look emblemLook{.size = 88,
                                    .iconSize = 44,
                                    .radius = 44,
                                    .fill = withOpacity(AccountStyle::successGreen, 0.1),
                                    .iconColor = AccountStyle::successGreen};
    auto *emblem = new IconTile(AccountStyle::icon(QStringLiteral("mark_email_read")), emblemLook);

    // In the address chip the mail symbol keeps its natural width while the address takes stretch
    // 1, so a long address wraps inside the chip instead of widening it.
    auto *chip = new TintedBox(AccountStyle::cardTint, 12);
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(16, 12, 16, 12);
    chipRow->setSpacing(10);
    chipRow->addWidget(symbol(QStringLiteral("mail"), AccountStyle::brandBlue));
    chipRow->addWidget(m_email, 1);

    auto *hint = new TintedBox(withOpacity(AccountStyle::brandBlue, 0.06), 12);
    auto *hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(16, 14, 16, 14);
    hintRow->setSpacing(10);
    // Aligned to the top so the symbol stays beside the first line when the hint wraps.
    hintRow->addWidget(symbol(QStringLiteral("info"), AccountStyle::brandBlue), 0, Qt::AlignTop);
    hintRow->addWidget(new TextMontserrat(
                           QStringLiteral("Didn't receive the email? Check your spam folder or try again."),
                           {.size = 13, .color = AccountStyle::muted, .lineHeight = 1.5}),
                       1);

    auto *headline = FormParts::headline(QStringLiteral("Check your email"), 28);
    // The shared headline is restyled to centre so that it matches the centred lines below it.
    TextMontserrat::Style headlineStyle = headline->style();
    headlineStyle.alignment = centred;
    headline->setStyle(headlineStyle);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Spacing is zero and each gap below is added on its own, so the vertical rhythm can be read
    // straight from these calls.
    column->setSpacing(0);
    column->addWidget(emblem, 0, Qt::AlignHCenter);
    column->addSpacing(28);
    column->addWidget(headline);
    column->addSpacing(12);
    column->addWidget(new TextMontserrat(QStringLiteral("We've sent a password reset link to"),
                                         {.size = 15, .color = AccountStyle::muted, .alignment = centred}));
    column->addSpacing(16);
    column->addWidget(chip);
    column->addSpacing(24);
    column->addWidget(hint);
    column->addSpacing(32);
    column->addWidget(m_back);
    column->addSpacing(20);
    column->addWidget(m_tryAgain, 0, Qt::AlignHCenter);

    // The clicks are forwarded as signals and are not handled here.
    connect(m_back, &BusyButton::clicked, this, &ResetEmailSentView::backToSignIn);
    connect(m_tryAgain, &LinkLabel::clicked, this, &ResetEmailSentView::tryDifferentEmail);
}

QString ResetEmailSentView::email() const
{
    return m_email->text();
}

void ResetEmailSentView::setEmail(const QString &email)
{
    m_email->setText(email);
}
