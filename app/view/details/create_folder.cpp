/*
 * Builds the create or update dialog for a record's sub-folder: a name field, a date button that
 * opens a date picker, and a colour row. Typing checks the name as it goes, and submitting checks
 * both name and date before anything is stored. The dialog shows any problem in the labels under
 * the fields. Create mode starts on the first palette colour and today's date; Update mode fills
 * the colour and date in from the folder's metadata once it arrives. store runs the drive call
 * while the dialog is busy and closes the route with true on success; m_isLoading and m_stored
 * keep later presses from storing twice.
 */
#include "view/details/create_folder.h"

#include "controller/drive_provider.h"
#include "controller/storage_path_guard.h"
#include "framework/dialog_route.h"
#include "utils/app_exception.h"
#include "utils/colors.h"
#include "utils/failure_text.h"
#include "view/details/details_logging.h"
#include "view/details/folder_color_row.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/scoped_service.h"
#include "widgets/show_msg.h"
#include "widgets/text_montserrat.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString emptyNameText = QStringLiteral("Please enter folder name");
const QString emptyDateText = QStringLiteral("Please select date");
const QString takenNameText = QStringLiteral("A folder with this name already exists");
// The red of the messages shown under the name and date fields.
const QColor errorColour{0xE5, 0x39, 0x35};

QString firstPaletteColour()
{
    const QStringList &palette = AppColors::folderColor();
    // An empty palette falls back to black, so a colour can always be chosen.
    return palette.isEmpty() ? QStringLiteral("#000000") : palette.first();
}

TextMontserrat *fieldLabel(const QString &text)
{
    return new TextMontserrat(text, TextMontserrat::Style{.size = 14, .color = AppColors::richBlack, .weight = 500});
}

QLabel *messageLabel()
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumHeight(20);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(errorColour.name()));
    return label;
}

} // namespace

CreateFolder::CreateFolder(QString title, FolderType folderType, QString path, QString name, QWidget *parent)
    : DialogFrame(title, folderType == FolderType::Create ? QStringLiteral("Create") : QStringLiteral("Update"), parent)
    , m_path(std::move(path))
    , m_name(std::move(name))
    , m_folderType(folderType)
    , m_selectedDate(QDateTime::currentDateTime())
{
    setBoxSizes(QSize(400, 500), QSize(341, 450));
    QVBoxLayout *form = body();

    form->addWidget(fieldLabel(QStringLiteral("Folder Name")));
    form->addSpacing(8);
    m_nameField = new QLineEdit;
    m_nameField->setPlaceholderText(QStringLiteral("Enter Folder Name"));
    m_nameField->setFixedHeight(44);
    m_nameField->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #D9D9D9; border-radius: 6px; "
                                              "padding: 0 12px; font-size: 14px; background: white; }"
                                              "QLineEdit:focus { border-color: %1; }")
                                   .arg(AppColors::black.name()));
    form->addWidget(m_nameField);
    m_nameMessage = messageLabel();
    form->addWidget(m_nameMessage);
    form->addSpacing(6);

    form->addWidget(fieldLabel(QStringLiteral("Registration Date")));
    form->addSpacing(8);
    m_dateField = new QPushButton;
    m_dateField->setIcon(QIcon(QStringLiteral(":/view/details/icons/calendar.svg")));
    m_dateField->setCursor(Qt::PointingHandCursor);
    m_dateField->setFixedHeight(44);
    m_dateField->setFocusPolicy(Qt::TabFocus);
    form->addWidget(m_dateField);
    m_dateMessage = messageLabel();
    form->addWidget(m_dateMessage);
    form->addSpacing(6);

    form->addWidget(fieldLabel(QStringLiteral("Select a Tag Color")));
    form->addSpacing(10);
    m_colors = new FolderColorRow(AppColors::folderColor());
    form->addWidget(m_colors);
    form->addStretch();

    connect(m_nameField, &QLineEdit::textEdited, this, &CreateFolder::onNameEdited);
    // Return is the done action: it ends editing and creates nothing.
    DialogRoute::keepEnterInField(m_nameField);
    connect(m_nameField, &QLineEdit::returnPressed, this, &CreateFolder::_defocus);
    connect(m_dateField, &QPushButton::clicked, this, [this] { (void)_selectDate(); });
    connect(m_colors, &FolderColorRow::chosen, this, [this](const QString &colour) { m_selectedColor = colour; });
    connect(cancelButton(), &QPushButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave();
    });
    connect(actionButton(), &QPushButton::clicked, this, [this] { (void)_submit(); });

    // In Update mode, m_dateText stays empty until the metadata arrives, so the date button reads
    // "Select Date" in the meantime.
    if (m_folderType == FolderType::Update) {
        m_nameField->setText(m_name);
        (void)_prefillFromMetadata();
    } else {
        m_selectedColor = firstPaletteColour();
        setDate(m_selectedDate);
    }
    m_colors->setSelected(m_selectedColor);
    showMessages();
}

CreateFolder::~CreateFolder() = default;

void CreateFolder::setTakenNames(const QStringList &names)
{
    m_takenNames = names;
}

QString CreateFolder::dateFieldText(const QDate &day)
{
    // The parts carry no leading zeros and are ordered day, month, year: 14 November 2024 becomes
    // "14/11/2024".
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

void CreateFolder::setDate(const QDateTime &date)
{
    m_selectedDate = date;
    m_dateText = dateFieldText(date.date());
}

QCoro::Task<> CreateFolder::_prefillFromMetadata()
{
    const QPointer<CreateFolder> self(this);
    std::optional<FolderMetadata> metadata;
    try {
        DriveProvider &drive = scopedService<DriveProvider>();
        // The colour and date are filled in only after the drive answers; typing in the name field
        // is already possible before then.
        metadata = co_await drive.folderMetadata(m_path);
    } catch (...) {
        qCDebug(lcDetails).noquote() << "_prefillFromMetadata error:" << ::failureText(std::current_exception());
        // A failed lookup falls back to an empty metadata record, so the colour becomes the first
        // palette colour and the date becomes now.
        metadata = FolderMetadata();
    }
    // No metadata from the drive leaves the fields as they are; a closed dialog is left alone.
    if (!self || !metadata)
        co_return;
    m_selectedColor = metadata->colour.value_or(firstPaletteColour());
    setDate(metadata->date.value_or(QDateTime::currentDateTime()));
    m_colors->setSelected(m_selectedColor);
    showMessages();
}

void CreateFolder::_defocus()
{
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
}

void CreateFolder::mousePressEvent(QMouseEvent *event)
{
    _defocus();
    DialogFrame::mousePressEvent(event);
}

std::optional<QString> CreateFolder::refusalOf(const QString &name) const
{
    try {
        StoragePathGuard::checkName(name);
    } catch (const AppException &refused) {
        // The guard's own message is shown, and the check for a name that is already taken is
        // skipped.
        return refused.message();
    }
    // Keeping a folder's own name while updating is allowed even if that name is in m_takenNames.
    // For example, updating "Scans" and leaving the name "Scans" is not refused.
    const bool unchanged = m_folderType == FolderType::Update && name == m_name;
    if (!unchanged && m_takenNames.contains(name))
        return takenNameText;
    return std::nullopt;
}

void CreateFolder::onNameEdited()
{
    const QString name = m_nameField->text().trimmed();
    m_nameError = name.isEmpty() ? std::optional<QString>(emptyNameText) : refusalOf(name);
    // Typing clears the date message; it comes back only on the next submit.
    m_dateError.reset();
    showMessages();
}

void CreateFolder::showMessages()
{
    m_nameMessage->setText(m_nameError.value_or(QString()));
    m_dateMessage->setText(m_dateError.value_or(QString()));
    const bool empty = m_dateText.trimmed().isEmpty();
    // A blank date text shows a placeholder in greyed ink instead of an empty button.
    m_dateField->setText(empty ? QStringLiteral("Select Date") : m_dateText);
    // Its border marks the focus as the name field's does.
    m_dateField->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 12px; font-size: 14px; "
                                              "border: 1px solid #D9D9D9; border-radius: 6px; background: white; "
                                              "color: %1; } QPushButton:focus { border-color: %2; }")
                                   .arg(empty ? withOpacity(AppColors::richBlack, 0.45).name(QColor::HexArgb)
                                              : AppColors::richBlack.name(),
                                        AppColors::black.name()));
}

QCoro::Task<> CreateFolder::_selectDate()
{
    _defocus();
    const QPointer<CreateFolder> self(this);
    const QDate initial = m_selectedDate.date();
    const QColor navy = AppColors::black;
    // nullopt means the picker was dismissed, and the date is left unchanged.
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(this, initial, firstDate, lastDate, navy);
    if (!self)
        co_return;
    if (picked) {
        // The picked day is stored at midnight, whatever time of day the earlier value had.
        setDate(QDateTime(*picked, QTime(0, 0)));
        m_dateError.reset();
        qCDebug(lcDetails).noquote() << "Selected Date:" << m_selectedDate.toString(Qt::ISODateWithMs);
        showMessages();
    }
    _defocus();
}

QCoro::Task<> CreateFolder::_submit()
{
    // One storage operation at a time: a second press would run it twice.
    if (m_isLoading || m_stored)
        co_return;
    const QString name = m_nameField->text().trimmed();
    // The name and date are checked again here, so a submit without any typing still reports an
    // empty or refused name.
    m_nameError = name.isEmpty() ? std::optional<QString>(emptyNameText) : refusalOf(name);
    m_dateError = m_dateText.trimmed().isEmpty() ? std::optional<QString>(emptyDateText) : std::nullopt;
    showMessages();
    if (m_nameError || m_dateError)
        co_return;
    // Only Update mode can arrive here without a colour, when its metadata has not yet come in.
    if (!m_selectedColor)
        m_selectedColor = firstPaletteColour();
    co_await store(name, *m_selectedColor);
}

QCoro::Task<> CreateFolder::store(QString name, QString colour)
{
    const QPointer<CreateFolder> self(this);
    setLoading(true);
    // Copied before the await, so a later edit to the fields cannot change what is being stored.
    const QDateTime date = m_selectedDate;
    const QString path = m_path;
    // A rename that carried everything may still name old files it left.
    QString unfinished;
    try {
        DriveProvider &drive = scopedService<DriveProvider>();
        if (m_folderType == FolderType::Create) {
            co_await drive.createFolder(date, path, colour, name);
        } else {
            const FolderMoveOutcome moved = co_await drive.updateFolder(date, path, colour, name);
            unfinished = moved.warning;
        }
    } catch (...) {
        // The text is taken before the check on self, because it needs only the exception and not
        // the dialog.
        const QString failure = ::failureText(std::current_exception());
        if (!self)
            co_return;
        setLoading(false);
        showErrorMsg(QStringLiteral("Operation failed: ") + failure, this);
        co_return;
    }
    if (!self)
        co_return;
    // Marked before the route closes, so any press that arrives afterwards is ignored by _submit.
    m_stored = true;
    if (Route *route = Route::of(this))
        route->leave(true);
    showMsg(m_folderType == FolderType::Create ? QStringLiteral("Folder created successfully")
                                               : QStringLiteral("Folder details edited successfully"),
            this);
    // A move that still reports leftover files shows that warning after the success message.
    if (!unfinished.isEmpty())
        showErrorMsg(unfinished, this);
    setLoading(false);
}

void CreateFolder::setLoading(bool loading)
{
    m_isLoading = loading;
    setBusy(loading);
}
