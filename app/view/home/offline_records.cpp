/*
 * Loads the offline record list. storedSyncPath reads the sync folder setting. readSyncFolder does
 * the blocking file work: creating an empty "[]" file when needed, the size limit, JSON decoding
 * and listing sub-folders. _readFolders runs that through runBlocking and commits the result.
 * _ensureOfflineDataLoaded skips a folder already loaded or being read. m_generation stamps each
 * read so only the newest commits. m_reading holds the folder in flight and m_loaded the one whose
 * lists are held.
 */
#include "view/home/offline_records.h"

#include "model/json_codec.h"
#include "model/json_parse.h"
#include "platform/preferences.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/failure_text.h"
#include "view/home/home_logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// Throws AppException for text that is not JSON or not an array, and each element must pass
// requireObject before fromJson. An empty array gives an empty list.
QList<ListPatientsResponseDatum> decodeRecords(const QByteArray &text)
{
    const auto json = parseJson(text);
    if (json.is_discarded())
        throw AppException(QStringLiteral("%1 is not valid JSON").arg(OfflineRecords::fileName));
    if (!json.is_array())
        throw AppException(QStringLiteral("%1 does not hold a list").arg(OfflineRecords::fileName));
    QList<ListPatientsResponseDatum> records;
    records.reserve(qsizetype(json.size()));
    for (const auto &element : json) {
        JsonCodec::requireObject(element);
        records.append(ListPatientsResponseDatum::fromJson(element));
    }
    return records;
}

} // namespace

OfflineRecords::OfflineRecords(QObject *parent)
    : QObject(parent)
{
}

void OfflineRecords::_ensureOfflineDataLoaded()
{
    const std::optional<QString> stored = storedSyncPath();
    // With "/a" loaded and "/a" stored, no read starts. With "/b" stored while "/b" is being read,
    // none starts either.
    if (!stored || stored == m_loaded || stored == m_reading)
        return;
    (void)_readFolders();
}

QCoro::Task<> OfflineRecords::_readFolders()
{
    const std::optional<QString> syncPath = storedSyncPath();
    // The counter rises before any await, so every newer call, even one finding no folder set,
    // makes this read's result stale.
    const quint64 generation = ++m_generation;
    if (!syncPath) {
        // With no folder set, the lists, the loaded path and the pending path are all cleared and
        // changed is emitted.
        m_reading.reset();
        m_contents = Contents();
        m_loaded.reset();
        emit changed();
        co_return;
    }
    qInfo().noquote() << "Read Folders";
    qInfo().noquote() << *syncPath;
    // The QPointer notices if the object is destroyed while the read is awaited; it is checked
    // before any member is touched.
    const QPointer<OfflineRecords> self(this);
    m_reading = syncPath;
    std::optional<Contents> contents;
    try {
        const QString folder = *syncPath;
        auto read = [folder] { return readSyncFolder(folder); };
        contents = co_await runBlocking(read);
    } catch (...) {
        // A failed read is logged and leaves contents empty, so the earlier lists stay.
        qCDebug(lcHome).noquote() << "Reading the synced records failed:" << failureText(std::current_exception());
    }
    // A later read, of this folder or another one, has the last word.
    if (!self || generation != m_generation)
        co_return;
    // Only the newest read clears m_reading; a stale one leaves it to the read that replaced it.
    m_reading.reset();
    // Nothing is committed when the read failed or readSyncFolder found no folder: the earlier
    // lists and m_loaded stay.
    if (!contents)
        co_return;
    m_contents = std::move(*contents);
    m_loaded = syncPath;
    emit changed();
}

std::optional<QString> OfflineRecords::recordFolder(const ListPatientsResponseDatum &record,
                                                    const QStringList &subFolders)
{
    if (!record.id || !record.name_of_patient)
        return std::nullopt;
    // Name "Ann" with id 7 gives "Ann-7", compared exactly against each sub-folder's last segment.
    const QString name = *record.name_of_patient + QLatin1Char('-') + QString::number(*record.id);
    for (const QString &folder : subFolders) {
        if (QFileInfo(folder).fileName() == name)
            return folder;
    }
    return std::nullopt;
}

std::optional<OfflineRecords::Contents> OfflineRecords::readSyncFolder(const QString &syncFolder)
{
    const QDir folder(syncFolder);
    // A path that is not a directory gives nothing, and no file is created.
    if (!QFileInfo(syncFolder).isDir())
        return std::nullopt;

    const QString path = _localPatientsFile(folder);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    // Reading one byte past the limit tells a file of exactly 64 MB from a larger one without
    // reading the whole file.
    const QByteArray text = file.read(maxFileBytes + 1);
    if (text.size() > maxFileBytes)
        throw AppException(QStringLiteral("%1 is larger than %2 MB").arg(fileName).arg(maxFileBytes / (1024 * 1024)));

    Contents contents;
    contents.records = decodeRecords(text);
    // Hidden folders are included, and the order is the file system's listing order.
    const QFileInfoList entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo &entry : entries)
        contents.subFolders.append(entry.absoluteFilePath());
    return contents;
}

QString OfflineRecords::_localPatientsFile(const QDir &syncFolder)
{
    const QString path = syncFolder.filePath(fileName);
    if (QFileInfo::exists(path))
        return path;
    QFile file(path);
    // NewOnly fails if the file already exists, so a file created since the exists check is never
    // truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // A file that appeared meanwhile is kept.
        if (QFileInfo(path).isFile())
            return path;
        throw AppException(QStringLiteral("Cannot create %1: %2").arg(fileName, file.errorString()));
    }
    // Both bytes must be written and the flush must succeed, or the create counts as failed.
    if (file.write("[]") != 2 || !file.flush())
        throw AppException(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    return path;
}

std::optional<QString> OfflineRecords::storedSyncPath()
{
    const std::optional<QString> stored = prefs().getString(QStringLiteral("cloud_sync_path"));
    // An empty setting counts as no sync folder.
    if (!stored || stored->isEmpty())
        return std::nullopt;
    return stored;
}
