#pragma once

#include "widgets/catalogue/catalogue_delete_dialog.h"

// Asks before deleting one category, then deletes it.
class DeleteCategoryPopUp : public CatalogueDeleteDialog {
    Q_OBJECT
public:
    DeleteCategoryPopUp(qint64 id, const QString &title, QWidget *parent = nullptr);

protected:
    QCoro::Task<Meta> send() override;

private:
    qint64 m_id;
};
