#pragma once

#include "model/response/disease.h"
#include "model/response/meta.h"
#include "view/manage_diseases/catalogue_dialog_frame.h"

#include <QCoroTask>

#include <exception>
#include <optional>

class QLabel;
class QLineEdit;

// Adds a disease to the doctor's library, or renames the one it is given.
// The name goes to the server as typed; a name of blanks only is refused.
// A refusal's message stands under the field and blocks further presses
// until the name changes; a press while a request runs does nothing; a
// request that fails says so and may be tried again.
class DesktopAddDiseases : public CatalogueDialogFrame {
    Q_OBJECT
public:
    explicit DesktopAddDiseases(std::optional<Disease> disease = std::nullopt, QWidget *parent = nullptr);

    bool isEditing() const { return m_disease.has_value(); }
    QLineEdit *nameField() const { return m_name; }
    // What the message line shows: the validation message, else the
    // server's message, else what failed; empty for none.
    QString shownMessage() const;

private:
    void onTextChanged(const QString &text);
    void submit();
    QCoro::Task<> addDiseaseMethod();
    QCoro::Task<> editDiseaseMethod();
    // Turns an answer into the dialog's next state.
    void settle(const Meta &meta);
    void fail(const std::exception_ptr &failure);
    void showMessage();

    std::optional<Disease> m_disease;
    QLineEdit *m_name;
    QLabel *m_messageLine;
    std::optional<QString> m_validation;
    std::optional<QString> m_serverMessage;
    QString m_failure;
    bool m_accepted = false;
};
