#pragma once

#include "model/response/list_patients_response_datum.h"

#include <QList>
#include <QString>

#include <optional>

// Two records must never share a folder: one's documents would show in the
// other and a rename or delete of one would take the other's with it.
namespace RecordFolderClash {

// The first record, other than the one with `ownId`, whose folder is
// `folderPath`. Stored folder ids are read through the folder-name rule, so
// "42/ Anna" and "42/Anna" are one folder; `ignoreCase` for a file system
// that does not tell letter cases apart.
std::optional<ListPatientsResponseDatum> find(const QList<ListPatientsResponseDatum> &records,
                                              const QString &folderPath, std::optional<qint64> ownId, bool ignoreCase);

// What the doctor reads when `owner` already has the folder: the record by
// its name, the folder by its own.
QString refusal(const ListPatientsResponseDatum &owner, const QString &folderPath);
QString refusal(const QString &ownerName, const QString &folderPath);

} // namespace RecordFolderClash
