#include "wifi_sync/local_sync_path.h"

#include "controller/storage_path_guard.h"
#include "utils/app_exception.h"
#include "wifi_sync/wifi_sync_protocol.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString patientIdText(const QString &folder, const QJsonValue &patientId)
{
    if (patientId.isString())
        return patientId.toString();
    if (const std::optional<qint64> number = WifiSyncProtocol::integerValue(patientId))
        return QString::number(*number);
    // Absent, null, or of a type no id has.
    return QString::number(LocalSyncPath::fallbackId(folder));
}

AppException refused(const QString &remotePath, const QString &why)
{
    const QString shown = hasControlCharacter(remotePath) ? QStringLiteral("(with control characters)") : remotePath;
    return AppException(QStringLiteral("Refusing %1: %2").arg(shown, why));
}

} // namespace

QString LocalSyncPath::relativePath(const QString &remotePath, const QJsonValue &patientId)
{
    const QStringList segments = remotePath.split(QLatin1Char('/'));
    if (segments.size() < 2)
        return remotePath;
    const QString &folder = segments[1];
    QString relative = folder + QLatin1Char('-') + patientIdText(folder, patientId);
    const QString rest = segments.mid(2).join(QLatin1Char('/'));
    if (!rest.isEmpty())
        relative += QLatin1Char('/') + rest;
    return relative;
}

quint64 LocalSyncPath::fallbackId(const QString &folder)
{
    // Not qHash: it is seeded anew in every process.
    quint64 hash = 14695981039346656037ull;
    for (const char byte : folder.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ull;
    }
    return hash & 0x7fffffffffffffffull;
}

QString LocalSyncPath::resolve(const QString &destination, const QString &remotePath, const QJsonValue &patientId)
{
    if (remotePath.startsWith(QLatin1Char('/')))
        throw refused(remotePath, QStringLiteral("the path is not relative"));
    const QString relative = relativePath(remotePath, patientId);
    if (hasControlCharacter(relative))
        throw refused(remotePath, QStringLiteral("the path holds control characters"));
    const QString root = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    try {
        return QDir::cleanPath(StoragePathGuard::deviceLocation(root, relative));
    } catch (const AppException &) {
        throw refused(remotePath, QStringLiteral("the path leads out of the destination folder"));
    }
}

void LocalSyncPath::checkFolderInside(const QString &destination, const QString &localPath)
{
    const QString resolvedRoot = QFileInfo(destination).canonicalFilePath();
    const QString resolved = QFileInfo(QFileInfo(localPath).path()).canonicalFilePath();
    const QString below = resolvedRoot.endsWith(QLatin1Char('/')) ? resolvedRoot : resolvedRoot + QLatin1Char('/');
    if (resolvedRoot.isEmpty() || resolved.isEmpty() || (resolved != resolvedRoot && !resolved.startsWith(below)))
        throw AppException(QStringLiteral("The folder of %1 resolves outside the destination folder").arg(localPath));
}
