/*
 * Asks before deleting one category. The base dialog shows the title and the failure text, and
 * send posts the category's id to the delete call, returning the response's meta for the base to
 * judge.
 */
#include "view/category/delete_category_pop_up.h"

#include "services/api/network_repository.h"
#include "widgets/scoped_service.h"

DeleteCategoryPopUp::DeleteCategoryPopUp(qint64 id, const QString &title, QWidget *parent)
    : CatalogueDeleteDialog(title, QStringLiteral("The category could not be deleted."), parent)
    , m_id(id)
{
    setNavyWhenNarrow(true);
}

QCoro::Task<Meta> DeleteCategoryPopUp::send()
{
    DeleteCategoryRequestBody request;
    request.category_id = m_id;
    const NullResponseBody response = co_await scopedService<NetworkRepository>().deleteCategoryAPI(request);
    co_return response.meta;
}
