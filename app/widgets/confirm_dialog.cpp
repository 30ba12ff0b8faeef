/*
 * Builds the confirmation box and runs it as a dialog route. The constructor lays out the title
 * row, the message, an optional detail and two buttons of equal width, with the accent dark or red
 * depending on content.destructive. Both buttons leave the route that holds the box, and the
 * confirm button leaves it with the value true. ask pushes a new box on the navigator of a widget
 * and turns the route's answer into a bool, so Cancel, a tap on the scrim and any close without a
 * value all read as false.
 */
#include "widgets/confirm_dialog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "widgets/dialog_action_button.h"
#include "widgets/main_view_style.h"
#include "widgets/plain_label.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal confirmRadius = 20;
constexpr int confirmIconSize = 24;
const QColor dark{0x11, 0x18, 0x27};
const QColor confirmTextGrey{0x4B, 0x55, 0x63};
const QColor confirmOutlineGrey{0xD1, 0xD5, 0xDB};
const QColor detailFill{0xF3, 0xF4, 0xF6};

QLabel *wrappedLabel(const QString &text, int pixelSize, int weight, const QColor &color)
{
    // The label is created without a parent; the layout it is added to gives it one.
    QLabel *label = makePlainLabel(text, pixelSize, weight, color, nullptr);
    label->setWordWrap(true);
    return label;
}
} // namespace

ConfirmDialog::ConfirmDialog(const Content &content, QWidget *parent)
    : QWidget(parent)
    , m_cancel(new DialogActionButton(content.cancelText, {Qt::white, confirmOutlineGrey, confirmTextGrey}))
    , m_confirm(new DialogActionButton(content.confirmText, {content.destructive ? MainViewStyle::destructiveRed : dark,
                                                             Qt::transparent, Qt::white}))
{
    setFixedWidth(boxWidth);
    const QColor accent = content.destructive ? MainViewStyle::destructiveRed : dark;

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    // Without an icon the title stands alone in its row, filling it by its stretch of 1.
    if (!content.icon.isNull()) {
        auto *icon = new QLabel;
        icon->setPixmap(tintedPixmap(content.icon, accent, confirmIconSize, devicePixelRatioF()));
        titleRow->addWidget(icon, 0, Qt::AlignVCenter);
    }
    titleRow->addWidget(wrappedLabel(content.title, 19, 700, dark), 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 24);
    column->setSpacing(0);
    column->addLayout(titleRow);
    column->addSpacing(14);
    QLabel *message = wrappedLabel(content.message, 14, 400, confirmTextGrey);
    message->setObjectName(QStringLiteral("message"));
    column->addWidget(message);
    if (!content.detail.isEmpty()) {
        // A path may break after each separator.
        QString breakable = content.detail;
        breakable.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
        QLabel *detail = wrappedLabel(breakable, 13, 500, dark);
        detail->setObjectName(QStringLiteral("detail"));
        QFont mono(QStringLiteral("JetBrains Mono"));
        // The style hint lets a monospaced face be used when that family is not installed.
        mono.setStyleHint(QFont::Monospace);
        mono.setPixelSize(13);
        detail->setFont(mono);
        detail->setContentsMargins(12, 10, 12, 10);
        // Auto-fill paints the palette's Window colour behind the label, which makes the grey box;
        // the content margins pad the text inside it.
        detail->setAutoFillBackground(true);
        QPalette palette = detail->palette();
        palette.setColor(QPalette::Window, detailFill);
        detail->setPalette(palette);
        column->addSpacing(10);
        column->addWidget(detail);
    }
    column->addSpacing(24);
    column->addLayout(buttons);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // Route::of finds the route that holds the box; a box shown outside a route makes both
        // buttons do nothing.
        if (Route *route = Route::of(this))
            route->leave();
    });
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave(true);
    });
}

QCoro::Task<bool> ConfirmDialog::ask(QWidget *from, Content content)
{
    // A null widget, or one with no navigator, answers false without showing anything.
    Navigator *navigator = from ? Navigator::of(from) : nullptr;
    if (!navigator)
        co_return false;
    // Scrim taps close the route without a value, which toBool below reads as false.
    auto *route = new DialogRoute(new ConfirmDialog(content), DialogRoute::ScrimTap::Closes);
    const QVariant answer = co_await navigator->push(route);
    co_return answer.toBool();
}

void ConfirmDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), confirmRadius, confirmRadius);
    // Fills a white rounded rectangle with a 20-pixel radius over the whole box.
    painter.fillPath(shape, Qt::white);
}
