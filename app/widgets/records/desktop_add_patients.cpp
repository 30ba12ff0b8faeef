/*
 * Builds the add or update patient dialog: a scrolling column with the title, avatar picker and
 * fields, each field followed by its message label, then a general message and the submit button,
 * under a loading cover that spans the dialog. An existing record fills the fields first. Typing
 * checks each field as it changes and clears the general message. The disease, date and avatar are
 * chosen through coroutines that open other dialogs or upload, and each checks the dialog still
 * exists after every await. Submit checks every field, then hands a RecordSave built from form()
 * to saveStarted listeners and runs it; its result either closes the dialog with a message or
 * restores the form with the problem shown.
 */
#include "widgets/records/desktop_add_patients.h"

#include "controller/drive_provider.h"
#include "framework/deferred_refresh.h"
#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "model/record/patient_checks.h"
#include "model/record/record_avatar.h"
#include "model/record/record_dates.h"
#include "platform/file_dialogs.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/http/http_error.h"
#include "utils/failure_sentence.h"
#include "utils/failure_text.h"
#include "widgets/catalogue/desktop_add_diseases.h"
#include "widgets/custom_button.h"
#include "widgets/custom_drop_down_with_search.h"
#include "widgets/custom_textfield.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/drop_down_combo_box.h"
#include "widgets/form_message.h"
#include "widgets/image_upload.h"
#include "widgets/loading_widget.h"
#include "widgets/records/add_logging.h"
#include "widgets/records/avatar_picker.h"
#include "widgets/records/date_box.h"
#include "widgets/records/disease_library.h"
#include "widgets/records/record_dialog_parts.h"
#include "widgets/records/record_save.h"
#include "widgets/records/record_saves.h"
#include "widgets/scoped_service.h"
#include "widgets/show_msg.h"
#include "widgets/text_montserrat.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int fieldWidth = 280;
// The text fields and the disease picker draw their box 2 % inside their
// width (room to grow on focus); the plain boxes match that box.
const int plainBoxWidth = qRound(fieldWidth / 1.02);

const QString generalError = QStringLiteral("Error");

const QString sexBoxStyle = QStringLiteral(
    "QComboBox { background: white; border: 1px solid #BDBDBD; border-radius: 8px; padding: 0 14px;"
    " font-size: 14px; }"
    "QComboBox:focus { border: 2px solid #041227; }"
    "QComboBox::drop-down { border: none; width: 32px; }"
    "QComboBox::down-arrow { image: url(:/add/icons/arrow_drop_down.svg); width: 24px; height: 24px; }");

// A record's optional text, empty when absent.
QString textOr(const std::optional<QString> &text)
{
    // An absent value and an empty stored text both become "".
    return text.value_or(QString());
}

} // namespace

QDate DesktopAddPatients::firstDate()
{
    // The earliest and latest dates the date picker offers.
    return QDate(2000, 8, 1);
}

QDate DesktopAddPatients::lastDate()
{
    return QDate(2101, 1, 1);
}

const QStringList &DesktopAddPatients::sexChoices()
{
    // Built once on first use and shared by every dialog. fillFromRecord matches against it by
    // exact, case-sensitive text.
    static const QStringList choices{QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Other")};
    return choices;
}

DesktopAddPatients::DesktopAddPatients(std::optional<ListPatientsResponseDatum> record, QWidget *parent)
    : RecordDialog(parent)
    , m_record(std::move(record))
    , m_selectedDate(QDate::currentDate())
{
    QScrollArea *scroll = RecordDialogParts::scrollingBody(this);
    QWidget *content = scroll->widget();
    auto *outer = new QVBoxLayout(this);
    // Room for the frame's rounded corners.
    outer->setContentsMargins(0, 24, 10, 24);
    outer->addWidget(scroll);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(34, 0, 24, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignHCenter);

    TextMontserrat::Style titleStyle;
    titleStyle.size = 22;
    titleStyle.weight = 600;
    titleStyle.color = QColor(0x04, 0x12, 0x27);
    titleStyle.alignment = Qt::AlignCenter;
    m_title = new TextMontserrat(isEditing() ? QStringLiteral("Update Patient") : QStringLiteral("Add Patient"),
                                 titleStyle, content);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    m_avatar = new AvatarPicker(content);
    connect(m_avatar, &AvatarPicker::editRequested, this, [this] { (void)changeAvatar(); });
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    // messageLabel indexes m_messages by int(field), so this builds one label for every Field from
    // 0 through general. The general label is centred and the rest are left-aligned.
    for (int i = 0; i <= int(Field::general); ++i)
        m_messages.append(new FormMessage(i == int(Field::general) ? Qt::AlignCenter : Qt::AlignLeft, content));
    // A field may be narrower than fieldWidth, but its message label is always fieldWidth wide,
    // and 10 px follow it.
    const auto addField = [&](QWidget *field, Field kind, int width = fieldWidth) {
        field->setFixedWidth(width);
        column->addWidget(field, 0, Qt::AlignHCenter);
        FormMessage *label = messageLabel(kind);
        label->setFixedWidth(fieldWidth);
        column->addWidget(label, 0, Qt::AlignHCenter);
        column->addSpacing(10);
    };

    m_name = new CustomTextfield(CustomTextfield::Options{.hint = QStringLiteral("Name Of Patient")}, content);
    addField(m_name, Field::name);
    m_phone = new CustomTextfield(CustomTextfield::Options{.hint = QStringLiteral("Phone No of Patient")}, content);
    addField(m_phone, Field::phone);

    // A QPointer, so the list lambda reads null instead of a dangling provider if the provider is
    // destroyed.
    QPointer<DriveProvider> drive;
    try {
        // If the lookup throws, the dialog still opens, with an empty disease list and no refresh
        // listener.
        drive = &scopedService<DriveProvider>();
    } catch (...) {
        qCDebug(lcAdd).noquote() << "Without storage the disease list stays empty:" << failureText(std::current_exception());
    }
    // The picker calls this whenever it needs the list, so it always reads the provider's current
    // list rather than a copy taken now.
    const auto diseases = [drive] { return drive ? drive->diseaseList() : QList<Disease>(); };
    m_diseasePicker = new CustomDropDownWithSearch(
        diseases, std::nullopt, [this](const Disease &disease) { onDiseaseChosen(disease); },
        [this] { (void)desktopAddDiseasesDialog(); }, content);
    addField(m_diseasePicker, Field::disease);

    m_date = new DateBox(QStringLiteral("Date of Registration"), false, content);
    // The task is not awaited; _selectDate itself checks that the dialog survived the picker.
    connect(m_date, &DateBox::clicked, this, [this] { (void)_selectDate(); });
    addField(m_date, Field::date, plainBoxWidth);

    CustomTextfield::Options ageOptions{.hint = QStringLiteral("Age")};
    ageOptions.keyboardType = CustomTextfield::KeyboardType::Number;
    m_age = new CustomTextfield(ageOptions, content);
    addField(m_age, Field::age);

    // Its list opens as the disease picker's does.
    m_sexBox = new DropDownComboBox(content);
    m_sexBox->setPlaceholderText(QStringLiteral("Sex"));
    m_sexBox->addItems(sexChoices());
    // Same height as the date box, so the two plain boxes line up.
    m_sexBox->setFixedHeight(DateBox::boxHeight);
    m_sexBox->setStyleSheet(sexBoxStyle);
    m_sexBox->setCursor(Qt::PointingHandCursor);
    // The hint in grey, a chosen sex in ink.
    QPalette colours = m_sexBox->palette();
    colours.setColor(QPalette::PlaceholderText, QColor(0x9E, 0x9E, 0x9E));
    colours.setColor(QPalette::ButtonText, QColor(0x04, 0x12, 0x27));
    colours.setColor(QPalette::Text, QColor(0x04, 0x12, 0x27));
    m_sexBox->setPalette(colours);
    addField(m_sexBox, Field::sex, plainBoxWidth);

    column->addWidget(messageLabel(Field::general));
    column->addSpacing(16);
    m_submit = new CustomButton(isEditing() ? QStringLiteral("Update Patient") : QStringLiteral("Add Patient"), 48,
                                230, 30, [this] { submit(); }, Qt::black, Qt::white, 16, 600, content);
    DialogRoute::setPrimaryControl(m_submit);
    column->addWidget(m_submit, 0, Qt::AlignHCenter);
    column->addStretch();

    // Parented to the dialog rather than the scrolled content, so it covers everything;
    // resizeEvent keeps it the dialog's size.
    m_loading = new LoadingWidget(this);
    m_loading->hide();

    // The picker shows the shared list as it changes.
    m_redraw = new DeferredRefresh(this, [this] { m_diseasePicker->update(); });
    if (drive)
        m_redraw->listen(drive);

    // Runs before connectFields, so the change handlers are not yet connected while stored values
    // are written into the fields.
    fillFromRecord();
    connectFields();
    (void)listDiseases();
}

DesktopAddPatients::~DesktopAddPatients() = default;

void DesktopAddPatients::fillFromRecord()
{
    // Without a record, the address stays empty and the disease and sex stay unset, so the lines
    // below show the placeholder picture, no disease and the sex hint.
    if (m_record) {
        const ListPatientsResponseDatum &record = *m_record;
        m_avatarUrl = textOr(record.avatar_url);
        m_disease = record.disease;
        m_sex = record.sex;
        m_name->setText(textOr(record.name_of_patient));
        m_phone->setText(textOr(record.phone_of_patient));
        m_date->setDateText(textOr(record.date_of_registration));
        // An absent age leaves the field empty, while an age of 0 shows as "0".
        m_age->setText(record.age ? QString::number(*record.age) : QString());
    }
    m_avatar->setUrl(m_avatarUrl);
    m_diseasePicker->setSelected(m_disease);
    if (m_sex && !m_sex->isEmpty()) {
        // A stored value outside the choices is shown as it is, never
        // replaced by one of them.
        if (!sexChoices().contains(*m_sex))
            m_sexBox->addItem(*m_sex);
        // After the possible addItem, findText always finds the value, so the index set here is
        // never -1.
        m_sexBox->setCurrentIndex(m_sexBox->findText(*m_sex));
    } else {
        // Index -1 clears the selection, so the "Sex" placeholder shows.
        m_sexBox->setCurrentIndex(-1);
    }
    qCDebug(lcAdd).noquote() << "Selected selectedGender: " + textOr(m_sex);
}

void DesktopAddPatients::connectFields()
{
    connect(m_name, &CustomTextfield::textChanged, this, &DesktopAddPatients::onNameChanged);
    connect(m_phone, &CustomTextfield::textChanged, this, &DesktopAddPatients::onPhoneChanged);
    connect(m_age, &CustomTextfield::textChanged, this, &DesktopAddPatients::onAgeChanged);
    // activated fires only on a user's choice, not on setCurrentIndex, so filling the form never
    // writes m_sex or clears the sex message.
    connect(m_sexBox, &QComboBox::activated, this, &DesktopAddPatients::onSexChosen);
}

QString DesktopAddPatients::dateText() const
{
    return m_date->dateText();
}

std::optional<QString> DesktopAddPatients::message(Field field) const
{
    return messageLabel(field)->message();
}

FormMessage *DesktopAddPatients::messageLabel(Field field) const
{
    // The index follows the Field order in which the constructor built the labels.
    return m_messages.at(int(field));
}

void DesktopAddPatients::setMessage(Field field, const std::optional<QString> &message)
{
    messageLabel(field)->setMessage(message);
}

void DesktopAddPatients::resizeEvent(QResizeEvent *event)
{
    RecordDialog::resizeEvent(event);
    m_loading->setGeometry(rect());
}

void DesktopAddPatients::onNameChanged(const QString &text)
{
    setMessage(Field::name, PatientChecks::nameWhileTyping(text));
    setMessage(Field::general, std::nullopt);
}

void DesktopAddPatients::onPhoneChanged(const QString &text)
{
    setMessage(Field::phone, PatientChecks::phoneWhileTyping(text));
    setMessage(Field::general, std::nullopt);
}

void DesktopAddPatients::onAgeChanged(const QString &text)
{
    // The age check also receives the message shown now, so its result may depend on that message
    // and not only on the text.
    setMessage(Field::age, PatientChecks::ageWhileTyping(text, message(Field::age)));
    setMessage(Field::general, std::nullopt);
    // Parsed only for the log line; the log shows "null" when the text is not an age.
    const std::optional<int> age = PatientChecks::parsedAge(text);
    qCDebug(lcAdd).noquote() << "Age: " + (age ? QString::number(*age) : QStringLiteral("null"));
}

void DesktopAddPatients::onDiseaseChosen(const Disease &disease)
{
    m_disease = disease;
    // Kept both here, for form() and the submit check, and in the picker, for display.
    m_diseasePicker->setSelected(disease);
    setMessage(Field::disease, std::nullopt);
    qCDebug(lcAdd).noquote() << "selectedDiseases: " + (disease.id ? QString::number(*disease.id) : QStringLiteral("null"));
}

void DesktopAddPatients::onSexChosen(int index)
{
    // A negative index leaves the chosen sex and its message unchanged.
    if (index < 0)
        return;
    m_sex = m_sexBox->itemText(index);
    setMessage(Field::sex, std::nullopt);
    qCDebug(lcAdd).noquote() << "selectedGender: " + *m_sex;
}

QCoro::Task<> DesktopAddPatients::listDiseases()
{
    // The task can resume after the dialog is destroyed; self is null then and no message is set.
    const QPointer<DesktopAddPatients> self(this);
    try {
        // A successful reload sets no message, so an earlier load failure stays shown until a
        // disease is chosen.
        co_await DiseaseLibrary::reload();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        qCDebug(lcAdd).noquote() << "Loading the diseases failed:" << failureText(failure);
        if (self)
            self->setMessage(Field::disease, QStringLiteral("The disease list could not be loaded. ") +
                                                 failureSentence(failure, QString()));
    }
}

QCoro::Task<> DesktopAddPatients::desktopAddDiseasesDialog()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    const QPointer<DesktopAddPatients> self(this);
    auto *route = new DialogRoute(new DesktopAddDiseases(std::nullopt), DialogRoute::ScrimTap::Ignored);
    // Resumes when the pushed route ends; the dialog may have closed by then, hence the self
    // check.
    co_await navigator->push(route);
    if (!self)
        co_return;
    // The picker is redrawn and the list reloaded, so a disease added in that dialog can appear.
    m_diseasePicker->update();
    (void)listDiseases();
}

QCoro::Task<> DesktopAddPatients::_selectDate()
{
    const QPointer<DesktopAddPatients> self(this);
    // Opens on m_selectedDate and offers only dates from firstDate to lastDate.
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(this, m_selectedDate, firstDate(), lastDate());
    // The picker may open on today while the box holds a stored date: only
    // the day the box already shows is "the same date".
    if (!self || !picked || m_date->shows(*picked))
        co_return;
    m_selectedDate = *picked;
    // The picked date becomes where the picker opens next time. The box text uses the registration
    // format that shows() compares against.
    m_date->setDateText(RecordDates::registrationText(*picked));
    setMessage(Field::date, std::nullopt);
}

QCoro::Task<> DesktopAddPatients::changeAvatar()
{
    // A second press during an upload is ignored; the flag is cleared only after the upload ends
    // or throws.
    if (m_avatarUploading)
        co_return;
    const QPointer<DesktopAddPatients> self(this);
    m_avatarUploading = true;
    m_avatar->setUploading(true);
    try {
        FileDialogs &dialogs = scopedService<FileDialogs>();
        FirebaseStorageClient &storage = scopedService<FirebaseStorageClient>();
        // Checks self because it may run after the dialog is gone. An empty result leaves the
        // address and picture unchanged.
        std::function<void(std::optional<QString>)> onResult = [self](std::optional<QString> url) {
            if (self && url) {
                self->m_avatarUrl = *url;
                self->m_avatar->setUrl(*url);
            }
        };
        // An exception from either service lookup or from the upload lands in the catch, which
        // logs it and shows an error if the dialog still exists.
        co_await uploadProfile(dialogs, storage, onResult);
    } catch (...) {
        qCDebug(lcAdd).noquote() << "The picture could not be changed:" << failureText(std::current_exception());
        if (self)
            showErrorMsg(QStringLiteral("The picture could not be uploaded."), self);
    }
    // When the dialog is gone, nothing is reset, since these members belonged to it.
    if (!self)
        co_return;
    m_avatarUploading = false;
    m_avatar->setUploading(false);
    qCDebug(lcAdd).noquote() << "Loading: false";
    // Without the query: it holds the picture's access token.
    qCDebug(lcAdd).noquote() << "Added URL: " + redactedUrl(QUrl(m_avatarUrl));
}

bool DesktopAddPatients::_validateForm()
{
    // Only a new patient makes a folder from the name; an edit keeps the
    // record's folder, so a name stored by another client can be saved.
    const QString folderProblem = isEditing() ? QString() : RecordName(m_name->text()).problem();
    setMessage(Field::name, PatientChecks::nameOnSubmit(m_name->text(), folderProblem));
    setMessage(Field::phone, PatientChecks::phoneOnSubmit(m_phone->text()));
    setMessage(Field::age, PatientChecks::ageOnSubmit(m_age->text()));
    setMessage(Field::date, PatientChecks::dateOnSubmit(dateText()));
    setMessage(Field::disease, PatientChecks::diseaseOnSubmit(m_disease.has_value()));
    setMessage(Field::sex, PatientChecks::sexOnSubmit(m_sex));
    // Every check above runs first, so all problems show at once, and any field with a message
    // makes the form invalid. The general message is not checked, so one left from an earlier
    // attempt does not block a submit.
    for (const Field field : {Field::name, Field::phone, Field::age, Field::date, Field::disease, Field::sex}) {
        if (message(field))
            return false;
    }
    return true;
}

PatientForm DesktopAddPatients::form() const
{
    PatientForm form;
    form.name = RecordName(m_name->text());
    form.phone = m_phone->text();
    form.disease = m_disease;
    form.registrationDate = dateText();
    // An age that does not parse becomes 0, and an unset sex becomes "".
    form.age = PatientChecks::parsedAge(m_age->text()).value_or(0);
    form.sex = m_sex.value_or(QString());
    form.avatarUrl = m_avatarUrl;
    form.avatarService = RecordAvatar::serviceAddress();
    return form;
}

void DesktopAddPatients::submit()
{
    // m_isLoading stops a second save while one runs; m_accepted stops one after a save succeeded,
    // while the dialog closes.
    if (m_isLoading || m_accepted)
        return;
    if (!_validateForm())
        return;
    // The general message is cleared only once the fields pass, and then the cover appears.
    setMessage(Field::general, std::nullopt);
    setLoading(true);
    // Parentless and announced through saveStarted before run(), so listeners can connect before
    // the save begins.
    auto *save = new RecordSave;
    connect(save, &RecordSave::ended, this, &DesktopAddPatients::onSaveEnded);
    emit saveStarted(save);
    // With a record, the edit save also gets the stored record; without one, a new patient is
    // created.
    save->run(m_record ? RecordSaves::editPatient(*m_record, form()) : RecordSaves::createPatient(form()));
}

void DesktopAddPatients::onSaveEnded(const RecordSaveResult &result)
{
    using Outcome = RecordSaveResult::Outcome;
    if (result.outcome == Outcome::accepted) {
        m_accepted = true;
        // Only the cover is hidden: m_isLoading stays true, and m_accepted blocks any further
        // submit while the dialog closes. The callback shows the save's warning as an error if
        // there is one, otherwise the success text.
        m_loading->hide();
        const QString done = isEditing() ? QStringLiteral("Patient edited Successfully")
                                         : QStringLiteral("Patient added Successfully");
        const QString warning = result.warning;
        closeSoon([this, done, warning] {
            if (warning.isEmpty())
                showMsg(done, this);
            else
                showErrorMsg(warning, this);
        });
        return;
    }
    setLoading(false);
    // A taken name shows under the name field. Every other failure goes to the general message,
    // with "Error" passed to problemText as both fallbacks.
    if (result.outcome == Outcome::nameTaken)
        setMessage(Field::name, result.message);
    else
        setMessage(Field::general, result.problemText(generalError, generalError));
}

void DesktopAddPatients::setLoading(bool loading)
{
    m_isLoading = loading;
    m_loading->setVisible(loading);
    // Raised so the cover sits above the scroll area, which was added earlier.
    if (loading)
        m_loading->raise();
}
