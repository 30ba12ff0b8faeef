#pragma once

#include "model/response/meta.h"
#include "widgets/catalogue/catalogue_dialog_frame.h"

#include <QCoroTask>

// The catalogue dialogs that ask before deleting one entry: "Are you sure ?"
// over "Delete <title>". A refusal shows the error toast "Error" and a
// failure says what failed, both leaving the dialog open; a press while the
// request runs, or after the deletion, does nothing.
class CatalogueDeleteDialog : public CatalogueDialogFrame {
    Q_OBJECT
public:
    TextMontserrat *questionText() const { return m_question; }

protected:
    // `failure`: the toast's text when the request fails without an answer.
    CatalogueDeleteDialog(const QString &title, QString failure, QWidget *parent = nullptr);

    virtual QCoro::Task<Meta> send() = 0;

private:
    void onDelete();
    QCoro::Task<> deleteEntry();

    QString m_failure;
    TextMontserrat *m_question;
    bool m_deleted = false;
};
