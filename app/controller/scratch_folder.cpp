#include "controller/scratch_folder.h"

#include "utils/app_exception.h"

#include <QDir>

namespace {

QString templateIn(const QString &cacheDir)
{
    if (cacheDir.isEmpty())
        throw AppException(QStringLiteral("The application cache folder is unknown"));
    if (!QDir().mkpath(cacheDir))
        throw AppException(QStringLiteral("Cannot create the cache folder %1").arg(cacheDir));
    return QDir(cacheDir).filePath(QStringLiteral("transfer-XXXXXX"));
}

} // namespace

ScratchFolder::ScratchFolder(const QString &cacheDir)
    : m_dir(templateIn(cacheDir))
{
    if (!m_dir.isValid())
        throw AppException(QStringLiteral("Cannot create a folder in %1: %2").arg(cacheDir, m_dir.errorString()));
}
