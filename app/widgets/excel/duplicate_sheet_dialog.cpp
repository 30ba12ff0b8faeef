/*
 * Asks for a new spreadsheet title and whether to copy only the columns or the rows as well.
 * Create checks the title against the source title through SheetDuplicate::titleProblem. On a
 * problem it shows the message and turns the field's underline red; otherwise it leaves the route
 * with a DuplicateSpreadsheetConfig holding the trimmed title and the mode.
 * _showDuplicateSpreadsheetDialog pushes the dialog as a dialog route and turns the route's result
 * into an optional, so anything but a config becomes nullopt. choose() keeps the two tiles in step
 * as a one-of-two choice.
 */
#include "widgets/excel/duplicate_sheet_dialog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "widgets/dialog_action_button.h"
#include "widgets/excel/duplicate_mode_tile.h"
#include "widgets/excel/excel_style.h"
#include "widgets/form_message.h"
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

constexpr int dialogPadding = 24;
constexpr int buttonHeight = 50;
const QColor dialogBlueGrey{0x60, 0x7D, 0x8B};

TextMontserrat *label(const QString &text, qreal size, int weight, const QColor &color, QWidget *parent)
{
    TextMontserrat::Style style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    return new TextMontserrat(text, style, parent);
}

// When flagged, both the resting and the focused underline are red, so the error stays visible
// while typing. Otherwise the underline is grey and becomes a 2 px dark line on focus.
QString fieldStyle(bool flagged)
{
    const QString line = flagged ? QStringLiteral("#E53935") : QStringLiteral("#9E9E9E");
    const QString focused = flagged ? QStringLiteral("#E53935") : QStringLiteral("#041227");
    return QStringLiteral("QLineEdit { background: #F1F4F8; border: none; border-bottom: 1px solid %1;"
                          " border-top-left-radius: 8px; border-top-right-radius: 8px;"
                          " padding: 0 12px; font-size: 14px; color: #041227; }"
                          " QLineEdit:focus { border-bottom: 2px solid %2; }")
        .arg(line, focused);
}

} // namespace

DuplicateSpreadsheetDialog::DuplicateSpreadsheetDialog(QString sourceTitle, QWidget *parent)
    : QWidget(parent)
    , m_sourceTitle(std::move(sourceTitle))
{
    // The width is fixed at contentWidth plus 24 px of padding on each side.
    setFixedWidth(contentWidth + 2 * dialogPadding);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(dialogPadding, dialogPadding, dialogPadding, dialogPadding);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    auto *badge = new QLabel(this);
    badge->setFixedSize(48, 48);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: #EEF4FF; border-radius: 12px;"));
    badge->setPixmap(tintedPixmap(ExcelStyle::icon("copy"), ExcelStyle::ink, 24, devicePixelRatioF()));
    header->addWidget(badge, 0, Qt::AlignTop);
    auto *headings = new QVBoxLayout;
    headings->setSpacing(4);
    headings->addStretch();
    headings->addWidget(label(QStringLiteral("Duplicate Spreadsheet"), 18, 700, ExcelStyle::ink, this));
    headings->addWidget(label(QStringLiteral("Create a clean copy from the current sheet."), 12, 400, dialogBlueGrey, this));
    headings->addStretch();
    header->addLayout(headings, 1);
    column->addLayout(header);
    column->addSpacing(24);

    column->addWidget(label(QStringLiteral("New Spreadsheet Title"), 12, 500, dialogBlueGrey, this));
    column->addSpacing(6);
    // Prefilled from the source, so a sheet titled "Visits" proposes "Visits Copy".
    m_title = new SingleLineEdit(m_sourceTitle + QStringLiteral(" Copy"), this);
    m_title->setAccessibleName(QStringLiteral("New Spreadsheet Title"));
    m_title->setFixedHeight(52);
    m_title->setStyleSheet(fieldStyle(false));
    column->addWidget(m_title);
    m_error = new FormMessage(Qt::AlignLeft, this);
    column->addWidget(m_error);
    column->addSpacing(20);

    column->addWidget(label(QStringLiteral("What should be copied?"), 14, 700, ExcelStyle::ink, this));
    column->addSpacing(12);
    m_structureOnly = new DuplicateModeTile(
        "tree", QStringLiteral("Structure only"),
        QStringLiteral("Copy the spreadsheet name and columns, but leave the rows empty."), this);
    m_structureAndData = new DuplicateModeTile(
        "table_rows", QStringLiteral("Structure + data"),
        QStringLiteral("Copy the layout along with the current row values."), this);
    column->addWidget(m_structureOnly);
    column->addSpacing(12);
    column->addWidget(m_structureAndData);
    // The lambdas hang on clicked, which fires after a checkable button has toggled itself.
    // Clicking the tile that is already chosen unchecks it first, and choose() checks it again, so
    // the chosen tile cannot be cleared by clicking it.
    connect(m_structureOnly, &QAbstractButton::clicked, this,
            [this] { choose(SpreadsheetDuplicateMode::structureOnly); });
    connect(m_structureAndData, &QAbstractButton::clicked, this,
            [this] { choose(SpreadsheetDuplicateMode::structureAndData); });
    column->addSpacing(24);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new DialogActionButton(QStringLiteral("Cancel"), {Qt::white, QColor(0xD1, 0xD5, 0xDB), ExcelStyle::ink}, this);
    m_create = new DialogActionButton(QStringLiteral("Create Copy"), {ExcelStyle::ink, Qt::transparent, Qt::white}, this);
    for (QAbstractButton *button : {m_cancel, m_create}) {
        button->setFixedHeight(buttonHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
    }
    column->addLayout(buttons);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // Leaving with no value means the caller's conversion fails and it receives nullopt.
        // Outside a route, Cancel does nothing.
        if (Route *route = Route::of(this))
            route->leave();
    });
    connect(m_create, &QAbstractButton::clicked, this, &DuplicateSpreadsheetDialog::createCopy);
    DialogRoute::setPrimaryControl(m_create);
    // textEdited fires only on the user's own edits, not on setText. The first keystroke after a
    // failed Create therefore clears the message and brings back the normal field style.
    connect(m_title, &QLineEdit::textEdited, this, [this] {
        if (m_error->message())
            setError(std::nullopt);
    });
    // Applies the starting mode so that the tiles' checked states match m_mode from the start.
    choose(m_mode);
}

std::optional<QString> DuplicateSpreadsheetDialog::errorText() const
{
    return m_error->message();
}

void DuplicateSpreadsheetDialog::choose(SpreadsheetDuplicateMode mode)
{
    m_mode = mode;
    m_structureOnly->setChecked(mode == SpreadsheetDuplicateMode::structureOnly);
    m_structureAndData->setChecked(mode == SpreadsheetDuplicateMode::structureAndData);
}

void DuplicateSpreadsheetDialog::setError(const std::optional<QString> &error)
{
    m_error->setMessage(error);
    // The field's style follows the message: red while there is an error, normal once it is
    // cleared.
    m_title->setStyleSheet(fieldStyle(error.has_value()));
}

void DuplicateSpreadsheetDialog::createCopy()
{
    // The untrimmed text is what gets checked, but the result carries the trimmed text.
    const std::optional<QString> problem = SheetDuplicate::titleProblem(m_title->text(), m_sourceTitle);
    if (problem) {
        setError(problem);
        return;
    }
    if (Route *route = Route::of(this))
        route->leave(QVariant::fromValue(DuplicateSpreadsheetConfig{m_title->text().trimmed(), m_mode}));
}

QCoro::Task<std::optional<DuplicateSpreadsheetConfig>>
DuplicateSpreadsheetDialog::_showDuplicateSpreadsheetDialog(QWidget *from, QString sourceTitle)
{
    Navigator *navigator = Navigator::of(from);
    // Without a navigator above `from`, nothing is shown and the caller gets nullopt.
    if (!navigator)
        co_return std::nullopt;
    auto *route = new DialogRoute(new DuplicateSpreadsheetDialog(std::move(sourceTitle)), DialogRoute::ScrimTap::Closes);
    const QVariant chosen = co_await navigator->push(route);
    // Cancel and a tap on the scrim both leave without a config, so they end here as nullopt.
    if (!chosen.canConvert<DuplicateSpreadsheetConfig>())
        co_return std::nullopt;
    co_return chosen.value<DuplicateSpreadsheetConfig>();
}

void DuplicateSpreadsheetDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 24, 24);
}

void DuplicateSpreadsheetDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is set on the next turn of the event loop, after the show has finished. Using the
    // field as the timer's context drops the call if the field is destroyed first.
    QTimer::singleShot(0, m_title, [title = m_title] { title->setFocus(Qt::OtherFocusReason); });
}
