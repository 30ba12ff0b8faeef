/*
 * Makes the folder, writes the sheet to the temporary path of a StagedFile for the target, and
 * commits it. The sheet's scratch files also go in that folder. If the folder or the sheet fails,
 * the exception propagates and commit is never reached.
 */
#include "services/export/category_workbook.h"

#include "services/export/category_sheet.h"
#include "services/export/export_file_name.h"
#include "services/export/xlsx_sheet_writer.h"
#include "utils/app_exception.h"
#include "utils/staged_file.h"

#include <QDir>

namespace CategoryWorkbook {

QString importData(const QString &folder, const QString &title, const QList<ListPatientsResponseDatum> &patients)
{
    if (!QDir().mkpath(folder))
        throw AppException(QStringLiteral("The folder %1 could not be made.").arg(folder));
    const QString target = QDir(folder).filePath(exportFileName(title));
    StagedFile workbook(target);
    writeCategorySheet(CategorySheet(patients), workbook.temporaryPath(), folder);
    workbook.commit(true);
    return target;
}

} // namespace CategoryWorkbook
