#include "services/export/category_workbook.h"

#include "services/export/category_sheet.h"
#include "services/export/export_file_name.h"
#include "services/export/xlsx_sheet_writer.h"
#include "utils/app_exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes a rename in `folder` survive a crash; a folder that cannot be
// opened for it is no failure of the export.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

namespace CategoryWorkbook {

QString importData(const QString &folder, const QString &title, const QList<ListPatientsResponseDatum> &patients)
{
    if (!QDir().mkpath(folder))
        throw AppException(QStringLiteral("The folder %1 could not be made.").arg(folder));
    const QString target = QDir(folder).filePath(exportFileName(title));
    QTemporaryFile scratch(QDir(folder).filePath(QStringLiteral(".vandro-export-XXXXXX.xlsx")));
    if (!scratch.open())
        throw AppException(QStringLiteral("The workbook could not be written in %1 (%2).").arg(folder, scratch.errorString()));

    writeCategorySheet(CategorySheet(patients), scratch.fileName(), folder);

    if (::fsync(scratch.handle()) != 0)
        throw AppException(QStringLiteral("The workbook could not be saved (%1).").arg(systemError()));
    if (::rename(QFile::encodeName(scratch.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw AppException(QStringLiteral("The workbook could not be saved as %1 (%2).").arg(target, systemError()));
    scratch.setAutoRemove(false);
    syncFolder(folder);
    return target;
}

} // namespace CategoryWorkbook
