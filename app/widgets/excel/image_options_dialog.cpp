/*
 * Builds the image options dialog as a column of custom-painted option rows plus a Cancel button.
 * Each row leaves the dialog's route with its Choice stored as an int; Cancel leaves with no
 * value. ask pushes the dialog, wrapped in a DialogRoute, onto the navigator found from `from`,
 * and turns the returned QVariant back into a Choice, or nothing when the value is invalid. Which
 * rows exist depends on hasPicture, so the same Choice can sit at different positions in
 * options().
 */
#include "widgets/excel/image_options_dialog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "widgets/dialog_action_button.h"
#include "widgets/excel/excel_style.h"
#include "widgets/excel/picture_dialog_title.h"
#include "widgets/focus_ring.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Padding on every side of the content, giving a fixed width of 350 + 2 × 24 = 398.
constexpr int optionsPadding = 24;
constexpr int rowHeight = 52;
const QColor grey100{0xF5, 0xF5, 0xF5};
const QColor hoverFill{0xEE, 0xEE, 0xEE};

} // namespace

DialogOptionRow::DialogOptionRow(const char *icon, const QString &label, bool isDestructive, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_destructive(isDestructive)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // TabFocus only: clicking a row does not give it focus, so the focus ring appears only after
    // keyboard navigation.
    setFocusPolicy(Qt::TabFocus);
}

QSize DialogOptionRow::sizeHint() const
{
    // Every row asks for the dialog's full content width and a height of 52 px.
    return QSize(ImageOptionsDialog::contentWidth, rowHeight);
}

bool DialogOptionRow::event(QEvent *event)
{
    // Repaints on hover enter and leave, because paintEvent lights the row based on underMouse.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

void DialogOptionRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The row is lit while the mouse is over it, and also while it is being pressed.
    if (underMouse() || isDown()) {
        p.setBrush(hoverFill);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    const QColor ink = m_destructive ? ExcelStyle::danger : ExcelStyle::ink;
    // The 36 px tile is centred vertically: in a 52 px row its top is at 8. The 20 px icon, offset
    // by 8, then sits centred in the tile (8 + 20 + 8 = 36).
    const QRect tile(8, (height() - 36) / 2, 36, 36);
    p.setBrush(m_destructive ? withAlpha(ExcelStyle::danger, 26) : grey100);
    p.drawRoundedRect(QRectF(tile), 8, 8);
    p.drawPixmap(tile.topLeft() + QPoint(8, 8), tintedPixmap(ExcelStyle::icon(m_icon), ink, 20, devicePixelRatioF()));
    p.setFont(TextMontserrat::montserrat(14, 500));
    p.setPen(ink);
    // Text starts 14 px right of the tile's right edge (tile.right() is 43, so at x 57) and stops
    // 8 px short of the row's right side.
    p.drawText(rect().adjusted(tile.right() + 14, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    // The focus ring is painted last, so it shows above the hover fill and the tile.
    if (hasFocus())
        FocusRing::paint(p, QRectF(rect()), 8, Qt::white);
}

ImageOptionsDialog::ImageOptionsDialog(bool hasPicture, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(contentWidth + 2 * optionsPadding);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(optionsPadding, optionsPadding, optionsPadding, optionsPadding);
    column->setSpacing(4);
    column->addLayout(pictureDialogTitle("image", QStringLiteral("Image Options"), this));
    column->addSpacing(16);
    // Rows are built in the order view, choose file, enter URL, remove. Without a picture, only
    // the two middle rows exist.
    if (hasPicture)
        _buildDialogOption("eye", QStringLiteral("View Image"), Choice::view);
    _buildDialogOption("folder_open", QStringLiteral("Choose from Computer"), Choice::chooseFile);
    _buildDialogOption("link", QStringLiteral("Enter Image URL"), Choice::enterUrl);
    if (hasPicture)
        _buildDialogOption("delete", QStringLiteral("Remove Image"), Choice::remove, true);
    for (QAbstractButton *option : m_options)
        column->addWidget(option);
    column->addSpacing(16);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new DialogActionButton(QStringLiteral("Cancel"), {Qt::transparent, Qt::transparent, ExcelStyle::hint}, this);
    m_cancel->setMinimumWidth(100);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    // Cancel leaves with no value, which ask reads as nothing. If the dialog is not inside a
    // route, the click does nothing.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave();
    });
}

QAbstractButton *ImageOptionsDialog::_buildDialogOption(const char *icon, const QString &label, Choice choice,
                                                        bool isDestructive)
{
    auto *row = new DialogOptionRow(icon, label, isDestructive, this);
    // The choice is captured by value and sent as an int; ask converts it back with Choice(int).
    connect(row, &QAbstractButton::clicked, this, [this, choice] {
        if (Route *route = Route::of(this))
            route->leave(QVariant::fromValue(int(choice)));
    });
    m_options.append(row);
    return row;
}

QCoro::Task<std::optional<ImageOptionsDialog::Choice>> ImageOptionsDialog::ask(QWidget *from, bool hasPicture)
{
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        co_return std::nullopt;
    // The dialog is created without a parent and handed to the DialogRoute; the route is pushed,
    // and its result is awaited.
    auto *route = new DialogRoute(new ImageOptionsDialog(hasPicture), DialogRoute::ScrimTap::Closes);
    const QVariant chosen = co_await navigator->push(route);
    // An invalid QVariant, as Cancel sends, becomes nothing rather than a Choice.
    if (!chosen.isValid())
        co_return std::nullopt;
    co_return Choice(chosen.toInt());
}

void ImageOptionsDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dialog paints its own white card with 16 px rounded corners.
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}
