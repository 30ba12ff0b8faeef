#pragma once

#include "widgets/catalogue/catalogue_delete_dialog.h"

// Asks before deleting one field of a category, then deletes it.
class DeleteCategoryFieldPopUp : public CatalogueDeleteDialog {
    Q_OBJECT
public:
    DeleteCategoryFieldPopUp(qint64 id, const QString &title, QWidget *parent = nullptr);

protected:
    QCoro::Task<Meta> send() override;

private:
    qint64 m_id;
};
