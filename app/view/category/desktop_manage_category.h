#pragma once

#include "model/response/category_data.h"
#include "widgets/catalogue/catalogue_list_page.h"

#include <QList>

class NoPageFound;
class UploadButton;

// Page 5, the categories: the doctor's categories, newest first after every
// load, filtered by title as typed (in the server's order). A row opens its
// category's fields (page 51); its icons open the rename and delete
// dialogs, "Add Category" the add dialog.
class DesktopManageCategory : public CatalogueListPage {
    Q_OBJECT
public:
    explicit DesktopManageCategory(QWidget *parent = nullptr);

    void reload() override;
    QCoro::Task<> listCategory();

    UploadButton *addButton() const { return m_add; }
    NoPageFound *emptyState() const { return m_empty; }

protected:
    void editEntry(int entry) override;
    void deleteEntry(int entry) override;
    void tapEntry(int entry) override;

private:
    void desktopAddCategoryDialog(const std::optional<CategoryData> &category);
    void deleteCategoryDialog(const CategoryData &category);

    QList<CategoryData> m_categories;
    UploadButton *m_add;
    NoPageFound *m_empty;
};
