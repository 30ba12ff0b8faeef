/*
 * A fixed-size dialog that edits a spreadsheet record's title and its list of column-name rows,
 * validates them, and hands the save to a RecordSave whose ended signal carries the outcome. Rows
 * are kept both in m_rows and in m_rowsLayout, and renumber must run after every addition or
 * removal to keep the hints and delete tiles right. Saving first checks the title and that a
 * column name exists. While a save runs, a busy layer covers the box and further submits are
 * ignored; once accepted, the dialog shows a toast and closes.
 */
#include "widgets/excel/desktop_add_excel.h"

#include "framework/dialog_route.h"
#include "model/record/record_avatar.h"
#include "model/record/record_dates.h"
#include "model/record/spreadsheet_form.h"
#include "utils/colors.h"
#include "utils/failure_sentence.h"
#include "utils/failure_text.h"
#include "widgets/custom_button.h"
#include "widgets/excel/column_name_row.h"
#include "widgets/excel/excel_style.h"
#include "widgets/focus_ring.h"
#include "widgets/form_message.h"
#include "widgets/records/record_dialog_frame.h"
#include "widgets/records/record_dialog_parts.h"
#include "widgets/records/record_save.h"
#include "widgets/records/record_saves.h"
#include "widgets/single_line_edit.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"
#include "widgets/toast_notification.h"

#include <QDate>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int headerHeight = 46;
constexpr int margin = 30;
// Black at 26%.
constexpr int busyAlpha = 66;
const QString generalFailure = QStringLiteral("An error occurred");

// "Add Column": black, white add icon and text.
class AddColumnButton : public QToolButton {
public:
    explicit AddColumnButton(QWidget *parent)
        : QToolButton(parent)
    {
        setText(QStringLiteral("Add Column"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedSize(132, 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Pressed, hovered and rest shades, in that order of precedence.
        p.setBrush(isDown() ? QColor(0x33, 0x33, 0x33) : underMouse() ? QColor(0x1F, 0x1F, 0x1F) : QColor(Qt::black));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        const int icon = 18;
        p.drawPixmap(12, (height() - icon) / 2,
                     tintedPixmap(ExcelStyle::icon("plus"), Qt::white, icon, devicePixelRatioF()));
        p.setPen(Qt::white);
        p.setFont(TextMontserrat::montserrat(13, 600));
        p.drawText(rect().adjusted(12 + icon + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        if (hasFocus())
            FocusRing::paint(p, QRectF(rect()), 8, Qt::black);
    }
};

} // namespace

const QString DesktopAddExcel::titleMissing = QStringLiteral("Please enter Spreadsheet Title");
const QString DesktopAddExcel::columnMissing = QStringLiteral("Please enter at least one column name");

DesktopAddExcel::DesktopAddExcel(std::optional<ListPatientsResponseDatum> record, QWidget *parent)
    : RecordDialog(parent)
    , m_record(std::move(record))
{
    setFixedSize(boxSize);
    auto *outer = new QVBoxLayout(this);
    // The scrolled column stays clear of the lower rounded corners.
    outer->setContentsMargins(0, 0, 4, 16);
    outer->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(margin, 0, 12, 0);
    TextMontserrat::Style headerStyle;
    headerStyle.size = 16;
    headerStyle.weight = 500;
    headerStyle.color = AppColors::richBlack;
    m_header = new TextMontserrat(isEditing() ? QStringLiteral("Edit Spreadsheet") : QStringLiteral("Create Spreadsheet"),
                                  headerStyle, header);
    headerRow->addWidget(m_header, 1, Qt::AlignVCenter);
    auto *close = new RecordDialogParts::CloseIcon(header);
    connect(close, &QToolButton::clicked, this, &DesktopAddExcel::closeDialog);
    headerRow->addWidget(close, 0, Qt::AlignVCenter);
    m_close = close;
    outer->addWidget(header);

    QScrollArea *scroll = RecordDialogParts::scrollingBody(this);
    QWidget *content = scroll->widget();
    outer->addWidget(scroll, 1);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(margin, margin - 6, margin - 4, 8);
    column->setSpacing(6);
    column->addWidget(RecordDialogParts::fieldLabel(QStringLiteral("Spreadsheet Title"), content));
    m_title = new SingleLineEdit(content);
    m_title->setPlaceholderText(QStringLiteral("Enter spreadsheet title"));
    m_title->setFixedHeight(48);
    m_title->setStyleSheet(RecordDialogParts::fieldStyle("QLineEdit", false));
    column->addWidget(m_title);
    m_titleMessage = new FormMessage(Qt::AlignLeft, content);
    column->addWidget(m_titleMessage);
    column->addSpacing(14);

    auto *columnsRow = new QHBoxLayout;
    columnsRow->addWidget(RecordDialogParts::fieldLabel(QStringLiteral("Columns"), content), 1, Qt::AlignVCenter);
    m_addColumn = new AddColumnButton(content);
    connect(m_addColumn, &QAbstractButton::clicked, this, &DesktopAddExcel::addColumn);
    columnsRow->addWidget(m_addColumn);
    column->addLayout(columnsRow);
    column->addSpacing(6);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(10);
    column->addLayout(m_rowsLayout);

    column->addSpacing(16);
    m_generalMessage = new FormMessage(Qt::AlignCenter, content);
    m_generalMessage->setStyleSheet(QStringLiteral("color: #E53935; font-size: 13px; font-weight: 600;"));
    column->addWidget(m_generalMessage);
    column->addSpacing(8);
    // The button spans the box width less both margins: 490 − 60 = 430.
    m_submit = new CustomButton(isEditing() ? QStringLiteral("Update Spreadsheet") : QStringLiteral("Create Spreadsheet"),
                                45, boxSize.width() - 2 * margin, 8, [this] { saveSpreadsheet(); }, Qt::black,
                                Qt::white, 15, 600, content);
    DialogRoute::setPrimaryControl(m_submit);
    column->addWidget(m_submit);
    column->addStretch();

    // The layer is a child of the dialog, not of the scrolled content, so it covers the header
    // too. resizeEvent keeps it at full size.
    m_busyLayer = new RecordDialogParts::BusyLayer(busyAlpha, this);
    m_busyLayer->hide();

    // Editing prefills the title with the record's name, blank when it has none.
    if (m_record)
        m_title->setText(m_record->name_of_patient.value_or(QString()));
    // The starting rows are the field names SpreadsheetForm gives for the record's category data,
    // or for none when creating. renumber then sets their hints and delete tiles.
    for (const QString &name : SpreadsheetForm::fieldsOf(m_record ? m_record->category_data : std::nullopt))
        appendRow(name);
    renumber();

    // Each title edit re-checks the title at once: an empty field shows titleMissing, otherwise
    // the message clears. Any general error is cleared too.
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString &text) {
        setTitleMessage(text.isEmpty() ? std::optional<QString>(titleMissing) : std::nullopt);
        m_generalMessage->setMessage(std::nullopt);
    });
}

QSize DesktopAddExcel::sizeHint() const
{
    return boxSize;
}

std::optional<QString> DesktopAddExcel::titleMessage() const
{
    return m_titleMessage->message();
}

std::optional<QString> DesktopAddExcel::generalMessage() const
{
    return m_generalMessage->message();
}

void DesktopAddExcel::appendRow(const QString &text)
{
    // Rows are parented to the widget that owns m_rowsLayout, the scrolled content.
    auto *row = new ColumnNameRow(text, m_rowsLayout->parentWidget());
    m_rowsLayout->addWidget(row);
    m_rows.append(row);
    connect(row->field(), &QLineEdit::textChanged, this, [this] { m_generalMessage->setMessage(std::nullopt); });
    // The row's position is looked up when it is clicked, since earlier removals shift positions.
    // A row no longer in the list gives -1, which removeColumn ignores.
    connect(row, &ColumnNameRow::deleteRequested, this, [this](ColumnNameRow *which) {
        removeColumn(int(m_rows.indexOf(which)));
    });
}

void DesktopAddExcel::renumber()
{
    for (int position = 0; position < m_rows.size(); ++position) {
        m_rows.at(position)->setPosition(position);
        // With a single row its delete tile is hidden; removeColumn enforces the same rule.
        m_rows.at(position)->setDeletable(m_rows.size() > 1);
    }
}

void DesktopAddExcel::addColumn()
{
    appendRow(QString());
    renumber();
}

void DesktopAddExcel::removeColumn(int position)
{
    // Keeps at least one row and ignores out-of-range positions.
    if (m_rows.size() <= 1 || position < 0 || position >= m_rows.size())
        return;
    ColumnNameRow *row = m_rows.takeAt(position);
    m_rowsLayout->removeWidget(row);
    // deleteLater rather than delete, since this runs inside a handler of the row's own signal.
    row->deleteLater();
    renumber();
}

void DesktopAddExcel::setTitleMessage(const std::optional<QString> &message)
{
    m_titleMessage->setMessage(message);
    // The field switches to its error style whenever a message is shown and back when it is
    // cleared.
    m_title->setStyleSheet(RecordDialogParts::fieldStyle("QLineEdit", message.has_value()));
}

SpreadsheetForm DesktopAddExcel::form() const
{
    SpreadsheetForm form;
    form.name = RecordName(m_title->text());
    for (const ColumnNameRow *row : m_rows)
        form.columnFields.append(row->field()->text());
    // Editing keeps the record's stored registration date. A new record, or one without a date,
    // gets today's date as formatted by RecordDates.
    const QString stored = m_record ? m_record->date_of_registration.value_or(QString()) : QString();
    form.registrationDate = stored.isEmpty() ? RecordDates::registrationText(QDate::currentDate()) : stored;
    form.avatarService = RecordAvatar::serviceAddress();
    return form;
}

void DesktopAddExcel::saveSpreadsheet()
{
    // Ignored while a save runs or after one was accepted, so a double click starts only one save.
    if (m_isLoading || m_accepted)
        return;
    setLoading(true);
    // Old messages are cleared before validating, so only this attempt's problems show.
    setTitleMessage(std::nullopt);
    m_generalMessage->setMessage(std::nullopt);

    const SpreadsheetForm spreadsheet = form();
    if (!spreadsheet.name.isValid()) {
        // A blank title gets the fixed prompt; any other invalid name shows the problem RecordName
        // reports.
        setTitleMessage(spreadsheet.name.isBlank() ? titleMissing : spreadsheet.name.problem());
        setLoading(false);
        return;
    }
    if (!SpreadsheetForm::hasColumnName(spreadsheet.columnFields)) {
        m_generalMessage->setMessage(columnMissing);
        setLoading(false);
        return;
    }

    auto *saving = new RecordSave;
    // The ended handler is connected and saveStarted emitted before run, so even an outcome
    // reported during run reaches onSaveEnded.
    connect(saving, &RecordSave::ended, this, &DesktopAddExcel::onSaveEnded);
    emit saveStarted(saving);
    saving->run(m_record ? RecordSaves::editSpreadsheet(*m_record, spreadsheet)
                         : RecordSaves::createSpreadsheet(spreadsheet));
}

void DesktopAddExcel::onSaveEnded(const RecordSaveResult &result)
{
    using Outcome = RecordSaveResult::Outcome;
    // On acceptance, m_accepted blocks further saves while the dialog closes. A non-empty warning
    // turns the success toast into an error toast with the same title.
    if (result.outcome == Outcome::accepted) {
        m_accepted = true;
        const QString title = isEditing() ? QStringLiteral("Spreadsheet Updated") : QStringLiteral("Spreadsheet Created");
        if (result.warning.isEmpty())
            showSuccessToast(title,
                             isEditing() ? QStringLiteral("Spreadsheet updated successfully")
                                         : QStringLiteral("Spreadsheet created successfully"),
                             this);
        else
            showErrorToast(title, result.warning, this);
        closeSoon();
        return;
    }
    // Any other outcome re-enables the form. nameTaken shows its message under the title field
    // instead of in the general message.
    setLoading(false);
    if (result.outcome == Outcome::nameTaken) {
        setTitleMessage(result.message);
        return;
    }
    // Only outright failures are logged, with their failure text, before the general message is
    // set.
    if (result.outcome == Outcome::failed)
        qInfo().noquote() << QStringLiteral("Error saving spreadsheet: ") + failureText(result.failure);
    m_generalMessage->setMessage(result.problemText(
        isEditing() ? QStringLiteral("Error updating spreadsheet") : QStringLiteral("Error creating spreadsheet"),
        generalFailure));
}

void DesktopAddExcel::setLoading(bool loading)
{
    m_isLoading = loading;
    m_submit->setEnabled(!loading);
    m_busyLayer->setVisible(loading);
    // Raising keeps the layer above the content whenever it is shown.
    if (loading)
        m_busyLayer->raise();
}

void DesktopAddExcel::paintEvent(QPaintEvent *)
{
    RecordDialogParts::paintBandedBox(this, headerHeight);
}

void DesktopAddExcel::resizeEvent(QResizeEvent *event)
{
    RecordDialog::resizeEvent(event);
    // The busy layer follows the dialog's size so it always covers the whole box.
    m_busyLayer->setGeometry(rect());
}
