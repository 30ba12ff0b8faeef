#include "controller/drive_logging.h"

#include "utils/logging.h"
#include "utils/path_text.h"

VANDRO_LOGGING_CATEGORY(lcDrive, "vandro.drive")

QString folderExistsText(const QString &path)
{
    return QStringLiteral("The folder \"%1\" already exists").arg(pathText::shown(pathText::lastSegment(path)));
}

QString nameExistsText(const QString &path)
{
    const QString folder = path.left(qMax(path.lastIndexOf(QLatin1Char('/')), 0));
    return QStringLiteral("\"%1\" already exists in \"%2\"")
        .arg(pathText::shown(pathText::lastSegment(path)), pathText::shown(pathText::lastSegment(folder)));
}
