/*
 * Builds the fixed-width white box shown after a sign-up: a green check tile, a heading, a hint to
 * verify the address, the address in a tinted row, and a button. The button is the box's only
 * behaviour. It finds the route that holds the box and leaves it with true, and whatever awaits
 * that route decides what comes next. paintEvent draws the rounded white background itself, so the
 * corners outside the radius are never painted.
 */
#include "view/init_screen/sign_up_success_dialog.h"

#include "framework/route.h"
#include "view/init_screen/account_style.h"
#include "view/init_screen/busy_button.h"
#include "view/init_screen/form_parts.h"
#include "view/init_screen/tinted_box.h"
#include "widgets/icon_tile.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// Corner radius of the white background drawn in paintEvent.
constexpr qreal dialogRadius = 24;
// Pixel size of the mail symbol beside the address.
constexpr int dialogIconSize = 18;
} // namespace

SignUpSuccessDialog::SignUpSuccessDialog(const QString &email, QWidget *parent)
    : QWidget(parent)
    , m_email(new TextMontserrat(email, {.size = 14,
                                         .color = AccountStyle::ink,
                                         .weight = 600,
                                         .overflow = TextOverflow::Ellipsis,
                                         .lineLimit = 1}))
    , m_continue(new BusyButton(QStringLiteral("Continue to Sign In"), 52))
{
    // Only the width is fixed; the height comes from the column layout below.
    setFixedWidth(boxWidth);
    // A radius of half the size makes the tile a circle: 72 wide with radius 36.
    const IconTile::Look checkLook{.size = 72,
                                   .iconSize = 36,
                                   .radius = 36,
                                   .fill = withOpacity(AccountStyle::successGreen, 0.1),
                                   .iconColor = AccountStyle::successGreen};
    auto *check = new IconTile(AccountStyle::icon(QStringLiteral("check")), checkLook);

    auto *addressBox = new TintedBox(AccountStyle::cardTint, 12);
    auto *addressRow = new QHBoxLayout(addressBox);
    addressRow->setContentsMargins(14, 12, 14, 12);
    addressRow->setSpacing(10);
    addressRow->addWidget(FormParts::symbol(QStringLiteral("mail"), AccountStyle::brandBlue, dialogIconSize));
    // Stretch 1 gives the address all the row width left after the symbol, so the ellipsis begins
    // only at the box's inner edge.
    addressRow->addWidget(m_email, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    column->addWidget(check, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(new TextMontserrat(QStringLiteral("Account Created!"),
                                         {.size = 24, .color = AccountStyle::ink, .weight = 700,
                                          .alignment = Qt::AlignHCenter | Qt::AlignVCenter}));
    column->addSpacing(12);
    column->addWidget(new TextMontserrat(
        QStringLiteral("Please check your email and click the verification link to activate your account."),
        {.size = 14, .color = AccountStyle::muted, .alignment = Qt::AlignHCenter | Qt::AlignVCenter,
         .lineHeight = 1.5}));
    column->addSpacing(20);
    column->addWidget(addressBox);
    column->addSpacing(24);
    column->addWidget(m_continue);

    // Route::of may give null when the box sits in no route; the click then does nothing.
    connect(m_continue, &BusyButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave(true);
    });
}

void SignUpSuccessDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Filling a rounded path instead of the whole rect leaves the corners outside the 24 px radius
    // unpainted.
    shape.addRoundedRect(QRectF(rect()), dialogRadius, dialogRadius);
    painter.fillPath(shape, Qt::white);
}
