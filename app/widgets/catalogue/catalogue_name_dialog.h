#pragma once

#include "model/response/meta.h"
#include "widgets/catalogue/catalogue_dialog_frame.h"

#include <QCoroTask>

#include <exception>
#include <optional>

class QLabel;
class QLineEdit;

// The catalogue dialogs that send one name: a name field with a red message
// line under it. The line shows the validation message, else the server's
// message of the last refusal, else what failed. The name is sent as typed;
// only an empty one is refused. A refusal blocks further presses until the
// name changes; a press while a request runs, or once the name is saved,
// does nothing; a request that fails says so and may be sent again. Success
// closes the dialog after its pause.
class CatalogueNameDialog : public CatalogueDialogFrame {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString confirm;
        QString hint;
        // Shown while the name is empty after a change.
        QString emptyWhileTyping;
        // Shown when confirming an empty name.
        QString emptyOnConfirm;
        // What the line says when a request fails without a usable answer.
        QString failure;
        // The developer log's line when a name is sent; none when empty.
        QString sendLog;
    };

    QLineEdit *nameField() const { return m_name; }
    // What the message line shows; empty for none.
    QString shownMessage() const;

protected:
    static constexpr int nameDialogHeight = 231;

    // `messageGap`: the space between the field and the message line.
    CatalogueNameDialog(const Texts &texts, const QString &name, int messageGap, QWidget *parent = nullptr);

    // Why a name that passes the checks is not sent; none when it is. The
    // line shows it until the name changes.
    virtual std::optional<QString> sendRefusal() const { return std::nullopt; }
    // Sends the name as typed; gives the answer's meta.
    virtual QCoro::Task<Meta> send(QString name) = 0;

private:
    void onTextChanged(const QString &text);
    void submit();
    QCoro::Task<> sendName();
    void settle(const Meta &meta);
    void fail(const std::exception_ptr &failure);
    void showMessage();

    Texts m_texts;
    QLineEdit *m_name;
    QLabel *m_messageLine;
    std::optional<QString> m_validation;
    std::optional<QString> m_serverMessage;
    QString m_failure;
    bool m_accepted = false;
};
