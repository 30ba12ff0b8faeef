#pragma once

#include "view/manage_diseases/catalogue_dialog_frame.h"

#include <QCoroTask>

// Asks before deleting one disease of the library, then deletes it. A
// refusal or failure shows an error toast and leaves the dialog open; a
// press while the request runs, or after the deletion, does nothing.
class DeleteDiseases : public CatalogueDialogFrame {
    Q_OBJECT
public:
    DeleteDiseases(qint64 id, QString title, QWidget *parent = nullptr);

    TextMontserrat *questionText() const { return m_question; }

private:
    void onDelete();
    QCoro::Task<> deleteDiseases();

    qint64 m_id;
    TextMontserrat *m_question;
    bool m_deleted = false;
};
