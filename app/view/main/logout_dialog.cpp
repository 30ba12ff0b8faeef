/*
 * Builds a 400 px confirmation box with a badge, a title, a question and two buttons, and paints
 * its own white rounded background. The buttons answer only through the Route that hosts the
 * dialog. Cancel leaves with no value, and Logout leaves with true. When the dialog is not inside
 * a route, both clicks do nothing.
 */
#include "view/main/logout_dialog.h"

#include "framework/route.h"
#include "widgets/dialog_action_button.h"
#include "widgets/icon_tile.h"
#include "widgets/main_view_style.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal logoutRadius = 20;
// Shared by the Cancel button's text and the question line.
const QColor logoutTextGrey{0x75, 0x75, 0x75};
const QColor logoutOutlineGrey{0xBD, 0xBD, 0xBD};
} // namespace

LogoutDialog::LogoutDialog(QWidget *parent)
    : QWidget(parent)
    , m_cancel(new DialogActionButton(QStringLiteral("Cancel"), {Qt::white, logoutOutlineGrey, logoutTextGrey}))
    , m_logout(new DialogActionButton(QStringLiteral("Logout"),
                                      {MainViewStyle::destructiveRed, Qt::transparent, Qt::white}))
{
    // Only the width is fixed; the height follows the column's contents.
    setFixedWidth(boxWidth);
    auto *badge = new IconTile(MainViewStyle::icon(QStringLiteral("logout")),
                                {.size = 64,
                                 .iconSize = 30,
                                 .radius = 32,
                                 .fill = MainViewStyle::destructiveTint,
                                 .iconColor = MainViewStyle::destructiveRed});

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Equal stretch gives the two buttons half the row each.
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_logout, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 32, 28, 28);
    column->setSpacing(0);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    // The title is built inline and owned by the column's widget.
    column->addWidget(new TextMontserrat(QStringLiteral("Logout"), {.size = 22,
                                                                      .color = MainViewStyle::ink,
                                                                      .weight = 700,
                                                                      .alignment = Qt::AlignCenter}));
    column->addSpacing(10);
    column->addWidget(new TextMontserrat(QStringLiteral("Are you sure you want to logout?"),
                                         {.size = 14, .color = logoutTextGrey, .alignment = Qt::AlignCenter}));
    column->addSpacing(28);
    column->addLayout(buttons);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // Route::of yields null outside a route; the click is then ignored.
        if (Route *route = Route::of(this))
            route->leave();
    });
    connect(m_logout, &QAbstractButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave(true);
    });
}

void LogoutDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // No outline is drawn; only the white fill with rounded corners.
    shape.addRoundedRect(QRectF(rect()), logoutRadius, logoutRadius);
    painter.fillPath(shape, Qt::white);
}
