#pragma once

#include "widgets/dialog_frame.h"

#include <QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;

// Renames one file within its folder: the field holds the name without its
// extension, and the extension goes back on when it is stored. A blank or
// unusable name is refused under the field, live; the unchanged name closes
// the dialog without touching the file. Update does nothing while a rename
// runs; a failed rename keeps the dialog open with the typed text.
class UpdateFileName : public DialogFrame {
    Q_OBJECT
public:
    UpdateFileName(QString title, QString path, QString name, QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &nameError() const { return m_nameError; }
    QLineEdit *nameField() const { return m_nameField; }
    QLabel *nameMessage() const { return m_nameMessage; }

    // Runs the rename as the Update button does.
    QCoro::Task<> _submit();

private:
    void onNameEdited();
    void showError();
    void setLoading(bool loading);

    QString m_path;
    QString m_name;
    bool m_isLoading = false;
    bool m_renamed = false;
    std::optional<QString> m_nameError;
    QLineEdit *m_nameField;
    QLabel *m_nameMessage;
};
