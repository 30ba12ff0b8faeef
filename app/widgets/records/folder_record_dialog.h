#pragma once

#include "model/record/record_forms.h"
#include "widgets/records/record_dialog.h"

#include <QCoroTask>
#include <QDate>
#include <QSize>

#include <optional>

class CustomButton;
class DateBox;
class FormMessage;
class LoadingWidget;
class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
struct RecordSaveResult;
class TextMontserrat;

// The common dialog of the records whose name is their folder's name:
// events and research entries. It creates the record (its folder, then the
// record on the server) or edits it, moving its folder when the name
// changes. The two kinds differ only in their texts, sizes and fields.
class FolderRecordDialog : public RecordDialog {
    Q_OBJECT
public:
    // What tells the two kinds apart.
    struct Kind {
        UseCaseType useCase;
        QSize size;
        QString createTitle;
        QString editTitle;
        QString nameLabel;
        QString nameHint;
        QString nameMissing;
        QString createButton;
        QString editButton;
        QString addedTitle;
        QString addedText;
        QString updatedTitle;
        QString updatedText;
        QString addRefused;
        QString editRefused;
        QString consoleLine;
        // Events: a description and a date of their own.
        bool hasDescriptionAndDate;
    };

    static QDate firstDate();
    static QDate lastDate();

    bool isEditing() const { return m_record.has_value(); }
    bool isLoading() const { return m_isLoading; }
    const QDate &selectedDate() const { return m_selectedDate; }
    const QString &avatarUrl() const { return m_avatarUrl; }
    std::optional<QString> nameMessage() const;
    std::optional<QString> dateMessage() const;
    std::optional<QString> generalMessage() const;

    // Parts, for checks and pictures.
    TextMontserrat *titleText() const { return m_title; }
    QAbstractButton *closeButton() const { return m_close; }
    QLineEdit *nameField() const { return m_name; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    DateBox *dateBox() const { return m_date; }
    CustomButton *saveButton() const { return m_save; }
    QWidget *busyLayer() const { return m_busyLayer; }

    QSize sizeHint() const override;

protected:
    FolderRecordDialog(const Kind &kind, std::optional<ListPatientsResponseDatum> record, QWidget *parent);

    // saveEvent / saveResearch.
    void save();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillFromRecord();
    QCoro::Task<> _selectDate();
    QString registrationDate() const;
    FolderRecordForm form() const;
    void onSaveEnded(const RecordSaveResult &result);
    void setLoading(bool loading);
    void setNameMessage(const std::optional<QString> &message);

    Kind m_kind;
    std::optional<ListPatientsResponseDatum> m_record;
    bool m_isLoading = false;
    bool m_accepted = false;
    QString m_avatarUrl;
    QDate m_selectedDate;

    TextMontserrat *m_title;
    QAbstractButton *m_close;
    QLineEdit *m_name;
    FormMessage *m_nameMessage;
    QPlainTextEdit *m_description = nullptr;
    DateBox *m_date = nullptr;
    FormMessage *m_dateMessage = nullptr;
    FormMessage *m_generalMessage;
    CustomButton *m_save;
    QWidget *m_busyLayer;
};
