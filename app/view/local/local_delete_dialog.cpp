/*
 * Builds a fixed-width, white, rounded box holding a red delete badge, the title, a warning line
 * and two equal buttons. Cancel leaves the enclosing route with false and Delete leaves it with
 * true. route() wraps a new dialog in a DialogRoute whose scrim tap closes it.
 */
#include "view/local/local_delete_dialog.h"

#include "framework/dialog_route.h"
#include "utils/colors.h"
#include "view/local/local_page_style.h"
#include "view/main/dialog_action_button.h"
#include "widgets/icon_tile.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace LocalPageStyle;

LocalDeleteDialog::LocalDeleteDialog(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_cancel(new DialogActionButton(QStringLiteral("Cancel"), {Qt::white, outline, slate}))
    , m_delete(new DialogActionButton(QStringLiteral("Delete"), {danger, Qt::transparent, Qt::white}))
{
    // Only the width is fixed; the height follows the column's contents.
    setFixedWidth(boxWidth);
    auto *badge = new IconTile(icon(QStringLiteral("delete")), {.size = 56,
                                                                 .iconSize = 26,
                                                                 .radius = 28,
                                                                 .fill = withOpacity(danger, 0.12),
                                                                 .iconColor = danger});
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // A stretch factor of 1 on both buttons makes them share the row's width equally.
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_delete, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 24);
    column->setSpacing(0);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    column->addWidget(new TextMontserrat(title, {.size = 20, .color = accent, .weight = 700, .alignment = Qt::AlignCenter}));
    column->addSpacing(8);
    column->addWidget(new TextMontserrat(QStringLiteral("This action cannot be undone."),
                                         {.size = 14, .color = slate, .alignment = Qt::AlignCenter}));
    column->addSpacing(24);
    column->addLayout(buttons);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // When no route encloses the dialog, the click does nothing.
        if (Route *route = Route::of(this))
            route->leave(false);
    });
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave(true);
    });
}

DialogRoute *LocalDeleteDialog::route(const QString &title)
{
    return new DialogRoute(new LocalDeleteDialog(title), DialogRoute::ScrimTap::Closes);
}

void LocalDeleteDialog::paintEvent(QPaintEvent *)
{
    // The widget paints its own background, an antialiased white path with corners rounded by 20,
    // so the area outside the corners stays unpainted.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 20, 20);
    painter.fillPath(shape, Qt::white);
}
