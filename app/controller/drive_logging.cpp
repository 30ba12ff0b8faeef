#include "controller/drive_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcDrive, "vandro.drive")

QString listedPaths(const QStringList &paths)
{
    constexpr qsizetype shown = 10;
    QString list = paths.mid(0, shown).join(QStringLiteral(", "));
    if (paths.size() > shown)
        list += QStringLiteral(" and %1 more").arg(paths.size() - shown);
    return list;
}

QString folderExistsText(const QString &path)
{
    return QStringLiteral("The folder %1 already exists").arg(path);
}
