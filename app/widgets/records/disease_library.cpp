/*
 * Reloads the doctor's disease library from the server into DriveProvider's shared list. A reload
 * whose ticket loads() no longer reports as newest neither touches the list nor rethrows its
 * error.
 */
#include "widgets/records/disease_library.h"

#include "controller/drive_provider.h"
#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "utils/load_guard.h"
#include "widgets/scoped_service.h"

namespace DiseaseLibrary {

namespace {

LoadGuard &loads()
{
    static LoadGuard guard;
    return guard;
}

} // namespace

QCoro::Task<> reload()
{
    const LoadGuard::Ticket ticket = loads().begin();
    ListDiseasesResponse response;
    try {
        ListDiseasesRequest request;
        request.doctor_id = readDoctorId();
        response = co_await scopedService<NetworkRepository>().listDiseasesAPI(request);
    } catch (...) {
        if (!loads().isNewest(ticket))
            co_return;
        throw;
    }
    if (!loads().isNewest(ticket))
        co_return;
    DriveProvider &drive = scopedService<DriveProvider>();
    // Cleared first so entries from an earlier load do not stay beside the new ones.
    drive.diseaseList().clear();
    drive.addDiseases(response.data);
}

} // namespace DiseaseLibrary
