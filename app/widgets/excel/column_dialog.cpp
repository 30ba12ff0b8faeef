/*
 * Builds a fixed-width white card with a title row, a name field, two type tiles, and Cancel
 * beside the action button. The same widget serves adding, with no current column, and editing.
 * ask pushes it as a dialog route on the window's navigator and awaits the value the route leaves
 * with: the action leaves with result(), and Cancel leaves with no value. Tile clicks go through
 * choose, which keeps m_type and the checked tiles in step.
 */
#include "widgets/excel/column_dialog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "widgets/dialog_action_button.h"
#include "widgets/excel/column_type_tile.h"
#include "widgets/excel/excel_style.h"
#include "widgets/single_line_edit.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int columnDialogPadding = 24;

TextMontserrat *label(const QString &text, qreal size, int weight, QWidget *parent)
{
    TextMontserrat::Style style;
    style.size = size;
    style.weight = weight;
    style.color = ExcelStyle::ink;
    return new TextMontserrat(text, style, parent);
}

} // namespace

const QString ColumnDialog::defaultName = QStringLiteral("New Column");

// m_type reads m_current in the initializer list; m_current is declared first, so it is already
// set. The body then reads both to pick the title, icon, button text and starting tile.
ColumnDialog::ColumnDialog(std::optional<ColumnConfig> current, QWidget *parent)
    : QWidget(parent)
    , m_current(std::move(current))
    , m_type(m_current ? m_current->type : ColumnType::text)
{
    // Width is the 400 content width plus 24 padding on each side: 448.
    setFixedWidth(contentWidth + 2 * columnDialogPadding);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(columnDialogPadding, columnDialogPadding, columnDialogPadding, columnDialogPadding);
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(tintedPixmap(ExcelStyle::icon(m_current ? "edit" : "column"), ExcelStyle::ink, 24,
                                 devicePixelRatioF()));
    titleRow->addWidget(icon);
    titleRow->addWidget(label(m_current ? QStringLiteral("Edit Column") : QStringLiteral("Add New Column"), 18, 700, this), 1);
    column->addLayout(titleRow);
    column->addSpacing(20);

    m_name = new SingleLineEdit(m_current ? m_current->name : QString(), this);
    m_name->setPlaceholderText(QStringLiteral("Enter column name"));
    m_name->setFixedHeight(48);
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #BDBDBD; border-radius: 8px;"
                                         " padding: 0 12px; font-size: 14px; color: #041227; }"
                                         " QLineEdit:focus { border: 2px solid #041227; }"));
    column->addWidget(m_name);
    column->addSpacing(20);

    column->addWidget(label(QStringLiteral("Column Type"), 14, 600, this));
    column->addSpacing(10);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    m_textTile = new ColumnTypeTile(QStringLiteral("Text"), "text", ColumnType::text, this);
    m_imageTile = new ColumnTypeTile(QStringLiteral("Image"), "image", ColumnType::image, this);
    // Tiles are checkable, so clicking the chosen tile toggles it off first. choose then sets it
    // checked again, so one tile always stays checked.
    for (ColumnTypeTile *tile : {m_textTile, m_imageTile}) {
        tiles->addWidget(tile, 1);
        connect(tile, &QAbstractButton::clicked, this, [this, tile] { choose(tile->type()); });
    }
    column->addLayout(tiles);
    column->addSpacing(24);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    m_cancel = new DialogActionButton(QStringLiteral("Cancel"), {Qt::white, QColor(0xD1, 0xD5, 0xDB), ExcelStyle::ink}, this);
    m_action = new DialogActionButton(m_current ? QStringLiteral("Save") : QStringLiteral("Add Column"),
                                      {ExcelStyle::headerFill, Qt::transparent, Qt::white}, this);
    for (QAbstractButton *button : {m_cancel, m_action}) {
        button->setMinimumWidth(120);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);

    // Route::of can give null when the dialog is not shown through a route; the buttons then do
    // nothing.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave();
    });
    connect(m_action, &QAbstractButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave(QVariant::fromValue(result()));
    });
    DialogRoute::setPrimaryControl(m_action);
    // Applies the starting type to the tiles, which are created unchecked.
    choose(m_type);
}

ColumnConfig ColumnDialog::result() const
{
    // A blank or spaces-only name falls back to the edited column's name, or to "New Column" when
    // adding. Typing "  Age " gives "Age".
    const QString typed = m_name->text().trimmed();
    ColumnConfig config;
    config.name = !typed.isEmpty() ? typed : m_current ? m_current->name : defaultName;
    config.type = m_type;
    return config;
}

void ColumnDialog::choose(ColumnType type)
{
    m_type = type;
    m_textTile->setChecked(type == ColumnType::text);
    m_imageTile->setChecked(type == ColumnType::image);
    update();
}

QCoro::Task<std::optional<ColumnConfig>> ColumnDialog::askNew(QWidget *from)
{
    return ask(from, std::nullopt);
}

QCoro::Task<std::optional<ColumnConfig>> ColumnDialog::askEdit(QWidget *from, ColumnConfig current)
{
    return ask(from, std::move(current));
}

QCoro::Task<std::optional<ColumnConfig>> ColumnDialog::ask(QWidget *from, std::optional<ColumnConfig> current)
{
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        co_return std::nullopt;
    // Cancel leaves with no value. Any answer that does not convert to a ColumnConfig gives
    // nullopt below, as does a missing navigator.
    auto *route = new DialogRoute(new ColumnDialog(std::move(current)), DialogRoute::ScrimTap::Closes);
    const QVariant chosen = co_await navigator->push(route);
    if (!chosen.canConvert<ColumnConfig>())
        co_return std::nullopt;
    co_return chosen.value<ColumnConfig>();
}

void ColumnDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dialog paints its own white card with radius-16 corners.
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}

void ColumnDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The zero-delay timer moves focus to the name field after the show has been processed. Using
    // m_name as the context drops the call if the field is destroyed first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}
