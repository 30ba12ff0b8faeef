#pragma once

#include "model/response/category_field.h"
#include "view/manage_diseases/catalogue_name_dialog.h"

// Renames one field of a category; the name field starts with its title.
// The server has no call that creates a field, so the dialog only renames.
class AddCategoryFieldPopUp : public CatalogueNameDialog {
    Q_OBJECT
public:
    explicit AddCategoryFieldPopUp(CategoryField data, QWidget *parent = nullptr);

protected:
    QCoro::Task<Meta> send(QString name) override;

private:
    QCoro::Task<Meta> editCategoryFieldMethod(QString name);

    CategoryField m_data;
};
