/*
 * The category dialog's texts and its two server calls. send adds a new category when none was
 * given and renames the given one otherwise. Both calls return only the response's meta, and the
 * base dialog judges success from it.
 */
#include "view/category/desktop_add_category.h"

#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "widgets/scoped_service.h"

namespace {

CatalogueNameDialog::Texts textsFor(bool editing)
{
    CatalogueNameDialog::Texts texts;
    // Only the title and the confirm button differ between adding and renaming; the hint and the
    // messages are shared.
    texts.title = editing ? QStringLiteral("Update Category") : QStringLiteral("Add Category");
    texts.confirm = editing ? QStringLiteral("Update") : QStringLiteral("Add");
    texts.hint = QStringLiteral("Enter Category Name");
    texts.emptyWhileTyping = QStringLiteral("Please enter Category Name");
    texts.emptyOnConfirm = QStringLiteral("Please enter category title");
    texts.failure = QStringLiteral("The category could not be saved. Please try again.");
    return texts;
}

} // namespace

DesktopAddCategory::DesktopAddCategory(std::optional<CategoryData> category, QWidget *parent)
    : CatalogueNameDialog(textsFor(category.has_value()), QString(), 10, parent)
    , m_category(std::move(category))
{
}

QCoro::Task<Meta> DesktopAddCategory::send(QString name)
{
    // The mode is fixed at construction: a given category always means a rename.
    if (m_category)
        co_return co_await editCategoryMethod(std::move(name));
    co_return co_await addCategoryMethod(std::move(name));
}

QCoro::Task<Meta> DesktopAddCategory::addCategoryMethod(QString name)
{
    AddCategoryRequestBody request;
    // The new category is tied to the doctor id read when the name is sent.
    request.doctor_id = readDoctorId();
    request.title = std::move(name);
    // The new category in the response is not used here; the page reloads the list to show it.
    const AddCategoryResponseBody response = co_await scopedService<NetworkRepository>().addCategoryAPI(request);
    co_return response.meta;
}

QCoro::Task<Meta> DesktopAddCategory::editCategoryMethod(QString name)
{
    EditCategoryRequestBody request;
    request.category_id = m_category->id;
    request.title = std::move(name);
    const NullResponseBody response = co_await scopedService<NetworkRepository>().editCategoryAPI(request);
    co_return response.meta;
}
