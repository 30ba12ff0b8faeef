/*
 * Builds the create-or-edit dialog for folder records and runs its save. The constructor lays out
 * a header band with the title and a close icon, then a scrolling column with the name field, a
 * general message and the save button. Kinds with a description and a date also get an editor and
 * a date box between them. Editing fills the fields from the record. save() checks the fields,
 * builds a FolderRecordForm and starts a RecordSave; its ended signal comes back to onSaveEnded,
 * which either closes the dialog after a toast or shows the problem. A busy layer covers the
 * dialog while a save is in flight.
 */
#include "widgets/records/folder_record_dialog.h"

#include "framework/dialog_route.h"
#include "model/record/record_avatar.h"
#include "model/record/record_dates.h"
#include "utils/colors.h"
#include "widgets/custom_button.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/editor_press_forwarder.h"
#include "widgets/form_message.h"
#include "widgets/records/date_box.h"
#include "widgets/records/record_dialog_frame.h"
#include "widgets/records/record_dialog_parts.h"
#include "widgets/records/record_save.h"
#include "widgets/records/record_saves.h"
#include "widgets/text_montserrat.h"
#include "widgets/toast_notification.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used both for the header widget and as the band height in paintEvent, so the grey band lines up
// with the title row.
constexpr int headerHeight = 46;
constexpr int sidePadding = 24;
const QString generalFailure = QStringLiteral("An error occurred");

using RecordDialogParts::fieldLabel;
using RecordDialogParts::fieldStyle;

} // namespace

// With lastDate(), this bounds both the date picker and the parsing of a stored date in
// fillFromRecord.
QDate FolderRecordDialog::firstDate()
{
    return QDate(2000, 1, 1);
}

QDate FolderRecordDialog::lastDate()
{
    return QDate(2101, 1, 1);
}

// m_selectedDate starts on today and is only replaced by a parsable stored date or a picked one.
FolderRecordDialog::FolderRecordDialog(const Kind &kind, std::optional<ListPatientsResponseDatum> record,
                                       QWidget *parent)
    : RecordDialog(parent)
    , m_kind(kind)
    , m_record(std::move(record))
    , m_selectedDate(QDate::currentDate())
{
    setFixedSize(kind.size);
    auto *outer = new QVBoxLayout(this);
    // The scrolled column stays clear of the lower rounded corners.
    outer->setContentsMargins(0, 0, 4, 16);
    outer->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(sidePadding, 0, 12, 0);
    TextMontserrat::Style titleStyle;
    titleStyle.size = 16;
    titleStyle.weight = 600;
    titleStyle.color = QColor(0x04, 0x12, 0x27);
    m_title = new TextMontserrat(isEditing() ? kind.editTitle : kind.createTitle, titleStyle, header);
    headerRow->addWidget(m_title, 1, Qt::AlignVCenter);
    auto *close = new RecordDialogParts::CloseIcon(header);
    connect(close, &QToolButton::clicked, this, &FolderRecordDialog::closeDialog);
    headerRow->addWidget(close, 0, Qt::AlignVCenter);
    m_close = close;
    outer->addWidget(header);

    QScrollArea *scroll = RecordDialogParts::scrollingBody(this);
    QWidget *content = scroll->widget();
    outer->addWidget(scroll, 1);

    auto *column = new QVBoxLayout(content);
    // The outer layout already keeps 4 px on the right, so the right edge ends up 4 + 20 = 24 px
    // in, matching the 24 px on the left.
    column->setContentsMargins(sidePadding, 20, sidePadding - 4, 8);
    column->setSpacing(6);

    column->addWidget(fieldLabel(kind.nameLabel, content));
    m_name = new QLineEdit(content);
    m_name->setPlaceholderText(kind.nameHint);
    m_name->setFixedHeight(48);
    m_name->setStyleSheet(fieldStyle("QLineEdit", false));
    column->addWidget(m_name);
    m_nameMessage = new FormMessage(Qt::AlignLeft, content);
    column->addWidget(m_nameMessage);

    if (kind.hasDescriptionAndDate) {
        column->addSpacing(10);
        column->addWidget(fieldLabel(QStringLiteral("Description (Optional)"), content));
        m_description = new QPlainTextEdit(content);
        m_description->setPlaceholderText(QStringLiteral("Enter description"));
        m_description->setStyleSheet(QStringLiteral(
            "QPlainTextEdit { background: white; border: 1px solid #BDBDBD; border-radius: 8px; padding: 8px;"
            " font-size: 14px; color: #041227; } QPlainTextEdit:focus { border: 2px solid #041227; }"));
        // Three lines of text.
        m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 28);
        m_description->setTabChangesFocus(true);
        // The padding lies in the area's frame, around the viewport that takes the mouse.
        new EditorPressForwarder(m_description, m_description);
        column->addWidget(m_description);

        column->addSpacing(10);
        column->addWidget(fieldLabel(QStringLiteral("Event Date"), content));
        m_date = new DateBox(QStringLiteral("Select event date"), true, content);
        // The picking coroutine runs on its own; its task is dropped here, and it guards itself
        // against the dialog going away.
        connect(m_date, &DateBox::clicked, this, [this] { (void)_selectDate(); });
        column->addWidget(m_date);
        m_dateMessage = new FormMessage(Qt::AlignLeft, content);
        column->addWidget(m_dateMessage);
    }

    column->addSpacing(16);
    m_generalMessage = new FormMessage(Qt::AlignCenter, content);
    column->addWidget(m_generalMessage);
    column->addSpacing(8);
    // The button spans the column; for a kind 500 px wide it is 500 - 2 * 24 = 452 px.
    m_save = new CustomButton(isEditing() ? kind.editButton : kind.createButton, 45, kind.size.width() - 2 * sidePadding,
                              8, [this] { save(); }, Qt::black, Qt::white, 15, 600, content);
    DialogRoute::setPrimaryControl(m_save);
    column->addWidget(m_save);
    column->addStretch();

    // Parented to the dialog rather than the scrolled content, so it covers the header too;
    // resizeEvent keeps it the dialog's full size.
    m_busyLayer = new RecordDialogParts::BusyLayer(90, this);
    m_busyLayer->hide();

    // Filled before textChanged is connected, so setting a stored name does not raise or clear any
    // message on opening.
    fillFromRecord();
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Emptying the field shows the kind's missing-name text at once, and any edit clears a
        // leftover general failure.
        setNameMessage(text.isEmpty() ? std::optional<QString>(m_kind.nameMissing) : std::nullopt);
        m_generalMessage->setMessage(std::nullopt);
    });
    if (m_description) {
        connect(m_description, &QPlainTextEdit::textChanged, this, [this] { m_generalMessage->setMessage(std::nullopt); });
    }
}

QSize FolderRecordDialog::sizeHint() const
{
    return m_kind.size;
}

void FolderRecordDialog::fillFromRecord()
{
    // Creating: the fields stay empty and the date stays on today.
    if (!m_record)
        return;
    m_name->setText(m_record->name_of_patient.value_or(QString()));
    m_avatarUrl = m_record->avatar_url.value_or(QString());
    if (!m_kind.hasDescriptionAndDate)
        return;
    // The description is read from the record's phone_of_patient field.
    m_description->setPlainText(m_record->phone_of_patient.value_or(QString()));
    const QString dateText = m_record->date_of_registration.value_or(QString());
    // The box shows the stored text as it is, even when it cannot be parsed into a date.
    m_date->setDateText(dateText);
    // A stored text that names no day the picker offers leaves it on today.
    if (const std::optional<QDate> stored = RecordDates::parseRegistrationText(dateText, firstDate(), lastDate()))
        m_selectedDate = *stored;
}

std::optional<QString> FolderRecordDialog::nameMessage() const
{
    return m_nameMessage->message();
}

std::optional<QString> FolderRecordDialog::dateMessage() const
{
    // Kinds without a date have no date message widget, so this gives nullopt.
    return m_dateMessage ? m_dateMessage->message() : std::nullopt;
}

std::optional<QString> FolderRecordDialog::generalMessage() const
{
    return m_generalMessage->message();
}

void FolderRecordDialog::setNameMessage(const std::optional<QString> &message)
{
    m_nameMessage->setMessage(message);
    // Reapplies the field style with the red border whenever a message is shown, and the normal
    // one when it is cleared.
    m_name->setStyleSheet(fieldStyle("QLineEdit", message.has_value()));
}

QCoro::Task<> FolderRecordDialog::_selectDate()
{
    // The picker is awaited, and the dialog may be deleted meanwhile; the pointer turns null then
    // and the code after it is skipped.
    const QPointer<FolderRecordDialog> self(this);
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(this, m_selectedDate, firstDate(), lastDate());
    // The picker may open on today while the box holds a stored date: only
    // the day the box already shows is "the same date".
    if (!self || !picked || m_date->shows(*picked))
        co_return;
    // A new date updates the stored date and the box text, and clears any earlier "Please enter
    // Event Date" flag.
    m_selectedDate = *picked;
    m_date->setDateText(RecordDates::registrationText(*picked));
    m_dateMessage->setMessage(std::nullopt);
    m_date->setFlagged(false);
}

QString FolderRecordDialog::registrationDate() const
{
    // Events send whatever the box shows; save() has already refused an empty box.
    if (m_kind.hasDescriptionAndDate)
        return m_date->dateText();
    // Research: the day it was first saved.
    const QString stored = m_record ? m_record->date_of_registration.value_or(QString()) : QString();
    // A new research record, or one with no stored date, gets today's text, so an edit keeps the
    // date of the first save.
    return stored.isEmpty() ? RecordDates::registrationText(QDate::currentDate()) : stored;
}

FolderRecordForm FolderRecordDialog::form() const
{
    FolderRecordForm form;
    form.kind = m_kind.useCase;
    form.name = RecordName(m_name->text());
    if (m_description)
        form.description = m_description->toPlainText();
    form.registrationDate = registrationDate();
    form.avatarUrl = m_avatarUrl;
    form.avatarService = RecordAvatar::serviceAddress();
    return form;
}

void FolderRecordDialog::save()
{
    // Ignores a second click during a save and any click after the server accepted, while the
    // dialog waits to close.
    if (m_isLoading || m_accepted)
        return;
    // Loading is set before validation and only dropped on failure. Old messages are cleared so
    // only this attempt's problems show.
    setLoading(true);
    setNameMessage(std::nullopt);
    m_generalMessage->setMessage(std::nullopt);
    if (m_dateMessage) {
        m_dateMessage->setMessage(std::nullopt);
        m_date->setFlagged(false);
    }

    const RecordName name(m_name->text());
    bool complete = true;
    // Both checks run before returning, so a missing name and a missing date are shown together.
    if (!name.isValid()) {
        setNameMessage(name.isBlank() ? m_kind.nameMissing : name.problem());
        complete = false;
    }
    // m_date exists only for kinds with a description and a date.
    if (m_date && m_date->dateText().isEmpty()) {
        m_dateMessage->setMessage(QStringLiteral("Please enter Event Date"));
        m_date->setFlagged(true);
        complete = false;
    }
    if (!complete) {
        setLoading(false);
        return;
    }

    // The save is not parented to the dialog and ends on its own; the connection to this dialog
    // drops if the dialog is deleted first. saveStarted lets the host wait for it.
    auto *saving = new RecordSave;
    connect(saving, &RecordSave::ended, this, &FolderRecordDialog::onSaveEnded);
    emit saveStarted(saving);
    // An existing record is edited with its current values; otherwise a new record is created from
    // the form alone.
    saving->run(m_record ? RecordSaves::editFolderRecord(*m_record, form()) : RecordSaves::createFolderRecord(form()),
                m_kind.consoleLine);
}

void FolderRecordDialog::onSaveEnded(const RecordSaveResult &result)
{
    // Closed during the save, the dialog may live on until its deletion
    // comes round: it shows nothing more (a failure is logged all the same).
    if (!isOpen())
        return;
    using Outcome = RecordSaveResult::Outcome;
    if (result.outcome == Outcome::accepted) {
        // Loading stays on and m_accepted blocks further saves until closeSoon closes the route.
        m_accepted = true;
        const QString title = isEditing() ? m_kind.updatedTitle : m_kind.addedTitle;
        // An accepted save with a warning still closes, but shows the warning as an error toast
        // under the success title.
        if (result.warning.isEmpty())
            showSuccessToast(title, isEditing() ? m_kind.updatedText : m_kind.addedText, this);
        else
            showErrorToast(title, result.warning, this);
        closeSoon();
        return;
    }
    setLoading(false);
    // A name clash is shown under the name field, not as a general failure.
    if (result.outcome == Outcome::nameTaken) {
        setNameMessage(result.message);
        return;
    }
    // Other outcomes show the kind's refusal text or the generic failure text, as problemText
    // chooses.
    m_generalMessage->setMessage(
        result.problemText(isEditing() ? m_kind.editRefused : m_kind.addRefused, generalFailure));
}

void FolderRecordDialog::setLoading(bool loading)
{
    m_isLoading = loading;
    m_save->setEnabled(!loading);
    m_busyLayer->setVisible(loading);
    // Raised so it stays above widgets created after it.
    if (loading)
        m_busyLayer->raise();
}

void FolderRecordDialog::paintEvent(QPaintEvent *)
{
    RecordDialogParts::paintBandedBox(this, headerHeight);
}

void FolderRecordDialog::resizeEvent(QResizeEvent *event)
{
    RecordDialog::resizeEvent(event);
    // Keeps the busy layer over the whole dialog, header included.
    m_busyLayer->setGeometry(rect());
}
