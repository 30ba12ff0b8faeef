/*
 * Fits the shared delete dialog to one disease. It gives the base dialog its failure sentence, and
 * send posts a delete for the stored id and returns the answer's meta.
 */
#include "view/manage_diseases/delete_diseases.h"

#include "services/api/network_repository.h"
#include "widgets/scoped_service.h"

DeleteDiseases::DeleteDiseases(qint64 id, const QString &title, QWidget *parent)
    : CatalogueDeleteDialog(title, QStringLiteral("The disease could not be deleted."), parent)
    , m_id(id)
{
}

QCoro::Task<Meta> DeleteDiseases::send()
{
    DeleteDiseasesRequest request;
    request.disease_id = m_id;
    const DeleteDiseasesResponse response = co_await scopedService<NetworkRepository>().deleteDiseasesAPI(request);
    co_return response.meta;
}
