#pragma once

#include "model/storage/folder_type.h"
#include "widgets/dialog_frame.h"

#include <QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <optional>

class FolderColorRow;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog that creates a sub-folder in a record's folder (Create: `path`
// is the record's folder) or changes a sub-folder's name, tag colour and
// date (Update: `path` is the sub-folder). It does the storage work itself
// and closes with true once it is done; Cancel closes it without a result.
// A name that is not one plain folder name, or that another folder of the
// record already has, is refused under the field before anything is stored.
// Presses while it works do nothing.
class CreateFolder : public DialogFrame {
    Q_OBJECT
public:
    static inline const QDate firstDate{2015, 8, 1};
    static inline const QDate lastDate{2101, 1, 1};

    CreateFolder(QString title, FolderType folderType, QString path, QString name = QString(),
                 QWidget *parent = nullptr);
    ~CreateFolder() override;

    // The names the record's other folders have: a new name may be none of
    // them.
    void setTakenNames(const QStringList &names);

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &selectedColor() const { return m_selectedColor; }
    const QDateTime &selectedDate() const { return m_selectedDate; }
    QString dateText() const { return m_dateText; }
    const std::optional<QString> &nameError() const { return m_nameError; }
    const std::optional<QString> &dateError() const { return m_dateError; }

    // Parts, for checks and pictures.
    QLineEdit *nameField() const { return m_nameField; }
    QPushButton *dateField() const { return m_dateField; }
    FolderColorRow *colorRow() const { return m_colors; }
    QLabel *nameMessage() const { return m_nameMessage; }
    QLabel *dateMessage() const { return m_dateMessage; }

    // The date as the date field shows it: 5/3/2025 for 5 March 2025.
    static QString dateFieldText(const QDate &day);

    // Runs the submit as the button does.
    QCoro::Task<> _submit();
    QCoro::Task<> _selectDate();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QCoro::Task<> _prefillFromMetadata();
    void _defocus();
    void onNameEdited();
    void setDate(const QDateTime &date);
    void showMessages();
    // The refusal of the typed name, or nothing when it may be stored.
    std::optional<QString> refusalOf(const QString &name) const;
    void setLoading(bool loading);
    QCoro::Task<> store(QString name, QString colour);

    QString m_path;
    QString m_name;
    FolderType m_folderType;
    QStringList m_takenNames;
    bool m_isLoading = false;
    bool m_stored = false;
    std::optional<QString> m_selectedColor;
    QDateTime m_selectedDate;
    QString m_dateText;
    std::optional<QString> m_nameError;
    std::optional<QString> m_dateError;

    QLineEdit *m_nameField;
    QLabel *m_nameMessage;
    QPushButton *m_dateField;
    QLabel *m_dateMessage;
    FolderColorRow *m_colors;
};
