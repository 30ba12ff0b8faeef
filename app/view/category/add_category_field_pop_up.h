#pragma once

#include "model/response/category_field.h"
#include "widgets/catalogue/catalogue_name_dialog.h"

#include <optional>

// Renames one field of a category, the name field starting with its title;
// without a field it is in its add mode, with an empty name field. The
// server has no call that creates a field: a confirmed add sends nothing
// and says so.
class AddCategoryFieldPopUp : public CatalogueNameDialog {
    Q_OBJECT
public:
    explicit AddCategoryFieldPopUp(std::optional<CategoryField> data = std::nullopt, QWidget *parent = nullptr);

    bool isEditing() const { return m_data.has_value(); }

protected:
    std::optional<QString> sendRefusal() const override;
    QCoro::Task<Meta> send(QString name) override;

private:
    QCoro::Task<Meta> editCategoryFieldMethod(QString name);

    std::optional<CategoryField> m_data;
};
