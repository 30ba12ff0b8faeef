#pragma once

#include "model/response/list_patients_response_datum.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class DriveProvider;
class NetworkRepository;

// Which record already has a folder, before a save or a copy makes it
// another record's too.
namespace RecordFolderOwner {

// The doctor's record, other than the one with `ownId`, whose folder is
// `folderPath`, from the server's list of records. On the device the
// folders are compared without letter case: its file system may take
// "Anna" and "anna" for one folder. Throws what the listing throws.
QCoro::Task<std::optional<ListPatientsResponseDatum>> find(DriveProvider &drive, NetworkRepository &network,
                                                           qint64 doctorId, QString folderPath,
                                                           std::optional<qint64> ownId);

} // namespace RecordFolderOwner
