#pragma once

#include "model/record/record_forms.h"
#include "widgets/records/record_dialog.h"

#include <QCoroTask>
#include <QDate>
#include <QSize>

#include <optional>

class AvatarPicker;
class CustomButton;
class CustomDropDownWithSearch;
class CustomTextfield;
class DateBox;
class DeferredRefresh;
class FormMessage;
class LoadingWidget;
class QComboBox;
struct RecordSaveResult;
class TextMontserrat;

// The dialog that creates a patient (no record) or edits one: name, phone,
// disease from the doctor's library (with "Create new Disease"),
// registration date, age, sex and an optional picture. It fills the box it
// is given. Every field is checked while typing and on submit; a save runs
// once at a time, and a record the server accepted is never sent again.
// An edit never moves the record's folder.
class DesktopAddPatients : public RecordDialog {
    Q_OBJECT
public:
    enum class Field { name, phone, date, age, disease, sex, general };

    static constexpr QSize boxSize{490, 700};
    static QDate firstDate();
    static QDate lastDate();
    static const QStringList &sexChoices();

    explicit DesktopAddPatients(std::optional<ListPatientsResponseDatum> record = std::nullopt,
                                QWidget *parent = nullptr);
    ~DesktopAddPatients() override;

    bool isEditing() const { return m_record.has_value(); }
    bool isLoading() const { return m_isLoading; }
    bool isAvatarUploading() const { return m_avatarUploading; }
    const QString &avatarUrl() const { return m_avatarUrl; }
    const std::optional<Disease> &selectedDisease() const { return m_disease; }
    const std::optional<QString> &sex() const { return m_sex; }
    const QDate &selectedDate() const { return m_selectedDate; }
    QString dateText() const;
    std::optional<QString> message(Field field) const;

    // Parts, for checks and pictures.
    TextMontserrat *titleText() const { return m_title; }
    AvatarPicker *avatar() const { return m_avatar; }
    CustomTextfield *nameField() const { return m_name; }
    CustomTextfield *phoneField() const { return m_phone; }
    CustomDropDownWithSearch *diseasePicker() const { return m_diseasePicker; }
    DateBox *dateBox() const { return m_date; }
    CustomTextfield *ageField() const { return m_age; }
    QComboBox *sexBox() const { return m_sexBox; }
    CustomButton *submitButton() const { return m_submit; }
    LoadingWidget *loadingWidget() const { return m_loading; }

    // Loads the library into DriveProvider's shared list; a failure is shown
    // under the disease picker and the list stays as it was.
    QCoro::Task<> listDiseases();
    bool _validateForm();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillFromRecord();
    void connectFields();
    void onNameChanged(const QString &text);
    void onPhoneChanged(const QString &text);
    void onAgeChanged(const QString &text);
    void onDiseaseChosen(const Disease &disease);
    void onSexChosen(int index);
    QCoro::Task<> _selectDate();
    QCoro::Task<> changeAvatar();
    QCoro::Task<> desktopAddDiseasesDialog();
    void submit();
    PatientForm form() const;
    void onSaveEnded(const RecordSaveResult &result);
    void setLoading(bool loading);
    void setMessage(Field field, const std::optional<QString> &message);
    FormMessage *messageLabel(Field field) const;

    std::optional<ListPatientsResponseDatum> m_record;
    bool m_isLoading = false;
    // The server has accepted the record: presses do nothing from here on.
    bool m_accepted = false;
    bool m_avatarUploading = false;
    QString m_avatarUrl;
    std::optional<Disease> m_disease;
    std::optional<QString> m_sex;
    QDate m_selectedDate;

    TextMontserrat *m_title;
    AvatarPicker *m_avatar;
    CustomTextfield *m_name;
    CustomTextfield *m_phone;
    CustomDropDownWithSearch *m_diseasePicker;
    DateBox *m_date;
    CustomTextfield *m_age;
    QComboBox *m_sexBox;
    CustomButton *m_submit;
    LoadingWidget *m_loading;
    QList<FormMessage *> m_messages; // by Field
    DeferredRefresh *m_redraw;
};
