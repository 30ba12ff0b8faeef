/*
 * Pure string rules for the storage layout: marker bytes per folder level, reserved document
 * names, record folder names and paths, index keys, timestamp texts and local path joins.
 * recordFolderPathOf builds on recordFolderPath, folderIndexNode builds on _safeKey, and no
 * function keeps state.
 */
#include "controller/storage_layout.h"

#include "utils/app_exception.h"

#include <chrono>

StorageLayout::Marker StorageLayout::marker(MarkerKind kind)
{
    switch (kind) {
    case MarkerKind::doctorRoot:
    case MarkerKind::recordFolder:
        return {QByteArray("", 0), QString()};
    case MarkerKind::subFolder:
        return {QByteArray(1, '\0'), QStringLiteral("text/plain")};
    }
    return {};
}

void StorageLayout::checkDocumentName(const QString &name)
{
    if (name == QLatin1String(markerName) || name == QLatin1String(metaFileName))
        throw AppException(QStringLiteral("The name %1 is kept for the folder's own data").arg(name));
}

QString StorageLayout::recordFolderName(const QString &name)
{
    // Trimming comes before replacing, so " A/B " becomes "A_B".
    QString folder = name.trimmed();
    folder.replace(QLatin1Char('/'), QLatin1Char('_'));
    folder.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return folder;
}

QString StorageLayout::recordFolderPath(const QString &doctorId, const QString &name)
{
    return doctorId + QLatin1Char('/') + recordFolderName(name);
}

QString StorageLayout::recordFolderPathOf(const QString &path)
{
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    // A path without a slash is a bare doctor id and comes back unchanged.
    if (slash < 0)
        return path;
    // The split is at the first slash only: "42/ A/B " gives "42" and " A/B ", hence "42/A_B",
    // with later slashes treated as part of the name.
    return recordFolderPath(path.left(slash), path.mid(slash + 1));
}

QString StorageLayout::markerPath(const QString &folderPath)
{
    return folderPath + QLatin1Char('/') + QLatin1String(markerName);
}

QString StorageLayout::_safeKey(const QString &path)
{
    QString key = path;
    for (const QChar c : {u'/', u'\\', u'.', u'#', u'$', u'[', u']'})
        key.replace(c, QLatin1Char('_'));
    return key;
}

QString StorageLayout::folderIndexNode(const QString &folderPath)
{
    return QStringLiteral("folders/") + _safeKey(folderPath);
}

QString StorageLayout::isoTime(const QDateTime &time, int microseconds)
{
    QString text = time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Appends the digits below the millisecond, zero padded: 12:00:00.123 with 7 becomes
    // 12:00:00.123007, and % 1000 keeps it to three digits.
    if (microseconds > 0)
        text += QStringLiteral("%1").arg(microseconds % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

QString StorageLayout::isoTimeNow()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    // One clock reading is split in two, so the milliseconds and the three extra digits describe
    // the same instant.
    return isoTime(QDateTime::fromMSecsSinceEpoch(micros / 1000), int(micros % 1000));
}

QString StorageLayout::joinLocal(const QStringList &parts)
{
    QString joined;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        // Example: {"/a", "b/", "", "c"} gives "/a/b/c", and {"x", "/y"} gives "/y".
        if (part.startsWith(QLatin1Char('/')) || joined.isEmpty())
            joined = part;
        else if (joined.endsWith(QLatin1Char('/')))
            joined += part;
        else
            joined += QLatin1Char('/') + part;
    }
    return joined;
}
