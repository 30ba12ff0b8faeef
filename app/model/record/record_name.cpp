/*
 * Builds a record name from the typed text with outer blanks trimmed, then asks the storage path
 * guard to check it and keeps any refusal message as the name's problem.
 */
#include "model/record/record_name.h"

#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "utils/app_exception.h"

RecordName::RecordName(const QString &typed)
    : m_text(typed.trimmed())
{
    // A blank name skips the guard, so problem() stays empty and isBlank() alone reports it.
    if (m_text.isEmpty())
        return;
    try {
        StoragePathGuard::checkName(m_text);
    } catch (const AppException &refused) {
        m_problem = refused.message();
    }
}

QString RecordName::folderPath(qint64 doctorId) const
{
    return StorageLayout::recordFolderPath(QString::number(doctorId), m_text);
}
