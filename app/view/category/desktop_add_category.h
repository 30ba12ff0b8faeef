#pragma once

#include "model/response/category_data.h"
#include "widgets/catalogue/catalogue_name_dialog.h"

#include <optional>

// Adds a category, or renames the one it is given. The name field starts
// empty also when renaming; the name goes to the server as typed, blanks
// included.
class DesktopAddCategory : public CatalogueNameDialog {
    Q_OBJECT
public:
    explicit DesktopAddCategory(std::optional<CategoryData> category = std::nullopt, QWidget *parent = nullptr);

    bool isEditing() const { return m_category.has_value(); }

protected:
    QCoro::Task<Meta> send(QString name) override;

private:
    QCoro::Task<Meta> addCategoryMethod(QString name);
    QCoro::Task<Meta> editCategoryMethod(QString name);

    std::optional<CategoryData> m_category;
};
