#include "controller/drive_logging.h"

#include "utils/logging.h"

#include <stdexcept>

VANDRO_LOGGING_CATEGORY(lcDrive, "vandro.drive")

QString failureText(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
    return QString();
}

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
