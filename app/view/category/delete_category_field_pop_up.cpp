/*
 * Asks before deleting one category field. The base dialog shows the title and the failure text,
 * and send posts the field's id to the delete call, returning the response's meta for the base to
 * judge.
 */
#include "view/category/delete_category_field_pop_up.h"

#include "services/api/network_repository.h"
#include "widgets/scoped_service.h"

DeleteCategoryFieldPopUp::DeleteCategoryFieldPopUp(qint64 id, const QString &title, QWidget *parent)
    : CatalogueDeleteDialog(title, QStringLiteral("The field could not be deleted."), parent)
    , m_id(id)
{
    setNavyWhenNarrow(true);
}

QCoro::Task<Meta> DeleteCategoryFieldPopUp::send()
{
    DeleteCategoryFieldRequest request;
    request.category_field_id = m_id;
    const NullResponseBody response = co_await scopedService<NetworkRepository>().deleteCategoryFieldAPI(request);
    co_return response.meta;
}
