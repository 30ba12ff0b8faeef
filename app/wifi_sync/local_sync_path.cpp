/*
 * Maps the paths a phone sends to files under the destination folder and refuses any that would
 * leave it. relativePath builds the patient-tagged path. resolve checks it first as text, then
 * through links that already exist. prepareFolder creates the parent folder and checks it again
 * after creation. Folders that passed prepareFolder are kept in m_soundFolders, so later files in
 * the same folder skip the link checks in both methods.
 */
#include "wifi_sync/local_sync_path.h"

#include "utils/app_exception.h"
#include "utils/path_text.h"
#include "wifi_sync/wifi_sync_protocol.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// A string id is used as it is. A value integerValue accepts becomes decimal text, so 42 gives
// "42". Anything else falls back to the hash of the folder name.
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
    // A path holding control characters is only described in the message, never echoed into it.
    const QString shown = pathText::hasControlCharacter(remotePath) ? QStringLiteral("(with control characters)") : remotePath;
    return AppException(QStringLiteral("Refusing %1: %2").arg(shown, why));
}

} // namespace

LocalSyncPath::LocalSyncPath(const QString &destination)
    : m_root(QDir::cleanPath(QFileInfo(destination).absoluteFilePath()))
{
}

QString LocalSyncPath::relativePath(const QString &remotePath, const QJsonValue &patientId)
{
    // For "root/Ann/scan.png" with patientId 7, the segments are root, Ann and scan.png, which
    // gives "Ann-7/scan.png"; the first segment is dropped. "root/Ann" gives "Ann-7", and a single
    // segment such as "x" comes back unchanged.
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
    // Clearing the top bit keeps the value inside qint64's non-negative range.
    return hash & 0x7fffffffffffffffull;
}

QString LocalSyncPath::resolve(const QString &remotePath, const QJsonValue &patientId) const
{
    if (remotePath.startsWith(QLatin1Char('/')))
        throw refused(remotePath, QStringLiteral("the path is not relative"));
    const QString relative = relativePath(remotePath, patientId);
    if (pathText::hasControlCharacter(relative))
        throw refused(remotePath, QStringLiteral("the path holds control characters"));
    // cleanPath folds ".." before the check. "root/Ann/../../x" becomes "Ann-7/../../x", which
    // lands beside D rather than inside it, so it is refused before the disk is touched.
    const QString local = QDir::cleanPath(m_root + QLatin1Char('/') + relative);
    if (!pathText::isStrictlyBelow(local, m_root))
        throw refused(remotePath, QStringLiteral("the path leads out of the destination folder"));
    // A parent folder already created and checked in this sync is not resolved through its links
    // again.
    if (m_soundFolders.contains(QFileInfo(local).path()))
        return local;
    // Also through the links on the way.
    if (!pathText::resolvesBelow(local, m_root, pathText::RootItself::excluded))
        throw refused(remotePath, QStringLiteral("the path leads out of the destination folder"));
    return local;
}

void LocalSyncPath::prepareFolder(const QString &localPath)
{
    const QString folder = QFileInfo(localPath).path();
    if (m_soundFolders.contains(folder))
        return;
    // mkpath also returns true when the folder already exists, so a second file in a new folder
    // still passes.
    if (!QDir().mkpath(folder))
        throw AppException(QStringLiteral("Cannot create the folder %1").arg(folder));
    // A link put in place since the path was resolved must not lead out either.
    if (!pathText::resolvesBelow(folder, m_root, pathText::RootItself::included))
        throw AppException(QStringLiteral("The folder %1 resolves outside the destination folder").arg(folder));
    m_soundFolders.insert(folder);
}
