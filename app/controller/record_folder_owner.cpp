/*
 * Finds which of the doctor's other records already uses a given folder, by fetching the full list
 * of the doctor's records from the server and handing it to RecordFolderClash::find.
 */
#include "controller/record_folder_owner.h"

#include "controller/drive_provider.h"
#include "model/record/record_folder_clash.h"
#include "services/api/network_repository.h"

namespace RecordFolderOwner {

QCoro::Task<std::optional<ListPatientsResponseDatum>> find(DriveProvider &drive, NetworkRepository &network,
                                                           qint64 doctorId, QString folderPath,
                                                           std::optional<qint64> ownId)
{
    ListPatientsRequest request;
    request.doctor_id = doctorId;
    const ListPatientsResponse records = co_await network.listPatientsAPI(request);
    // The backend the folder is about to be made on.
    const bool ignoreCase = drive.backend() == StorageBackend::device;
    co_return RecordFolderClash::find(records.data, folderPath, ownId, ignoreCase);
}

} // namespace RecordFolderOwner
