/*
 * Looks for another record already using a folder path and words the refusal shown then. Paths are
 * rebuilt from each record's folder id through StorageLayout, so both sides of the comparison have
 * the same form.
 */
#include "model/record/record_folder_clash.h"

#include "controller/storage_layout.h"
#include "utils/path_text.h"

namespace RecordFolderClash {

std::optional<ListPatientsResponseDatum> find(const QList<ListPatientsResponseDatum> &records,
                                              const QString &folderPath, std::optional<qint64> ownId, bool ignoreCase)
{
    const Qt::CaseSensitivity sensitivity = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const ListPatientsResponseDatum &record : records) {
        // A record without a folder clashes with nothing, and the record being edited may keep its
        // own; with no ownId every record counts.
        if (!record.folder_id || (ownId && record.id == ownId))
            continue;
        if (StorageLayout::recordFolderPathOf(*record.folder_id).compare(folderPath, sensitivity) == 0)
            return record;
    }
    return std::nullopt;
}

QString refusal(const ListPatientsResponseDatum &owner, const QString &folderPath)
{
    // A record without a name shows as an empty name.
    return refusal(owner.name_of_patient.value_or(QString()), folderPath);
}

QString refusal(const QString &ownerName, const QString &folderPath)
{
    return QStringLiteral("The record \"%1\" already has the folder \"%2\"; choose another name")
        .arg(pathText::shown(ownerName), pathText::shown(pathText::lastSegment(folderPath)));
}

} // namespace RecordFolderClash
