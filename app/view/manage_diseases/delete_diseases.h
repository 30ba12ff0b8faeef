#pragma once

#include "widgets/catalogue/catalogue_delete_dialog.h"

// Asks before deleting one disease of the library, then deletes it.
class DeleteDiseases : public CatalogueDeleteDialog {
    Q_OBJECT
public:
    DeleteDiseases(qint64 id, const QString &title, QWidget *parent = nullptr);

protected:
    QCoro::Task<Meta> send() override;

private:
    qint64 m_id;
};
