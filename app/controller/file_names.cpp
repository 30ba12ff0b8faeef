/*
 * Splits file names at their last dot for the rename dialog; removeExtension also logs the name it
 * returns.
 */
#include "controller/file_names.h"

#include "controller/drive_logging.h"
#include "utils/path_text.h"

QString FileNames::findExtension(const QString &name)
{
    // With no dot the index is -1, so mid(0) returns the whole name.
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

QString FileNames::removeExtension(const QString &name)
{
    QString result = name;
    if (name.contains(QLatin1Char('.')))
        result.remove(QLatin1Char('.') + findExtension(name));
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Remove Extension: %1").arg(result));
    return result;
}
