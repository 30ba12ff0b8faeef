/*
 * Reads a folder's colour, date and picture for the folder cards and the edit dialog. On the
 * device it parses the folder's metadata file as JSON, strictly for a card and leniently for
 * editing, and falls back to the marker file's modification time for the date. For a card it also
 * falls back to a picture in the folder when none is named. On the cloud the database's folder
 * index node comes first, and the marker object's custom metadata fill what it lacks. readForEdit
 * chooses by backend, runs the device read on a worker and turns any failure into an empty record
 * after logging it.
 */
#include "controller/folder_metadata_reader.h"

#include "controller/drive_logging.h"
#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/path_text.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

using json = nlohmann::ordered_json;

// A folder's metadata file is a few hundred bytes; anything far larger is
// not one.
constexpr qint64 maxMetaBytes = 1024 * 1024;

const QStringList pictureSuffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                  QStringLiteral("gif"), QStringLiteral("webp")};

// The ".meta.json" of `directory` as an object; nothing when there is no
// such file. Throws when it cannot be read or is not a JSON object.
std::optional<json> readMetaObject(const QString &directory)
{
    // A dangling link does not exist but is a link, so it passes the first test, reaches the
    // regular-file check and throws instead of reading as absent.
    const QString path = StorageLayout::joinLocal({directory, QString::fromLatin1(StorageLayout::metaFileName)});
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (!info.isFile() || info.isSymLink())
        throw AppException(QStringLiteral("%1 is not a regular file").arg(path));
    if (info.size() > maxMetaBytes)
        throw AppException(QStringLiteral("%1 is too large").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // Reading at most one byte past the limit bounds memory even if the file grew after the size
    // check; a file cut off there fails to parse.
    const QByteArray bytes = file.read(maxMetaBytes + 1);
    // With exceptions turned off, a malformed input yields a discarded value instead of a throw,
    // which is tested next.
    json value = json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (value.is_discarded())
        throw AppException(QStringLiteral("%1 is not JSON").arg(path));
    if (!value.is_object())
        throw AppException(QStringLiteral("%1 does not hold an object").arg(path));
    return value;
}

// A text value of the object; absent or null gives nothing, another type
// fails.
std::optional<QString> optionalText(const json &object, const char *key)
{
    // The type is checked strictly: {"folderColor": 5} throws, while a missing key or a null only
    // leaves the field empty.
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        throw AppException(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return QString::fromStdString(found->get<std::string>());
}

// A time text of the object; anything else gives nothing.
std::optional<QDateTime> timeText(const json &object, const char *key)
{
    // Unlike optionalText, a number or any other non-text value is ignored, and a text that is not
    // an ISO time also gives nothing through parseTime.
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return FolderMetadataReader::parseTime(QString::fromStdString(found->get<std::string>()));
}

// "date", else the "modifiedTime" the folder dialog writes.
std::optional<QDateTime> folderDate(const json &object)
{
    // "date" is used whenever it parses. "modifiedTime" is read only when "date" is absent, is not
    // text, or is not a valid time.
    if (std::optional<QDateTime> date = timeText(object, "date"))
        return date;
    return timeText(object, "modifiedTime");
}

// Whether `path` is a regular file inside `root`, links resolved.
bool isFileUnder(const QString &path, const QString &root)
{
    // With RootItself::excluded, a path that resolves to the root itself does not count.
    return QFileInfo(path).isFile() && pathText::resolvesBelow(path, root, pathText::RootItself::excluded);
}

// The first picture directly in `directory`, in the order the file system
// lists it; links are not pictures of the folder.
std::optional<QString> firstPicture(const QString &directory)
{
    // NoSymLinks leaves links out of the listing, while Hidden and System keep such files in. The
    // suffix test ignores case, so SCAN.JPG counts.
    QDirIterator entries(directory, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (pictureSuffixes.contains(entries.fileInfo().suffix().toLower()) && entries.fileInfo().isFile())
            return path;
    }
    return std::nullopt;
}

std::optional<QDateTime> indexDate(const json &value)
{
    // Integers are milliseconds since the epoch, and other numbers are truncated to whole
    // milliseconds. Texts go through parseTime, and anything else, such as a boolean, gives
    // nothing.
    if (value.is_number_integer())
        return QDateTime::fromMSecsSinceEpoch(value.get<qint64>());
    if (value.is_number())
        return QDateTime::fromMSecsSinceEpoch(qint64(value.get<double>()));
    if (value.is_string())
        return FolderMetadataReader::parseTime(QString::fromStdString(value.get<std::string>()));
    return std::nullopt;
}

} // namespace

FolderMetadataReader::FolderMetadataReader(FirebaseStorageClient &storage, FirebaseDatabaseClient &database)
    : m_storage(storage)
    , m_database(database)
{
}

std::optional<QDateTime> FolderMetadataReader::parseTime(const QString &text)
{
    // Surrounding spaces are trimmed and fractional seconds are accepted; a text that does not
    // parse gives nothing instead of an invalid QDateTime.
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

FolderMetadata FolderMetadataReader::readDeviceCard(const QString &deviceRoot, const QString &folderPath)
{
    // Unlike readDeviceForEdit, a broken metadata file or a colour that is not text throws to the
    // caller here.
    const QString directory = StoragePathGuard::deviceLocation(deviceRoot, folderPath);
    FolderMetadata metadata;
    if (const std::optional<json> meta = readMetaObject(directory)) {
        metadata.colour = optionalText(*meta, "folderColor");
        metadata.date = folderDate(*meta);
        // A picture named by the metadata counts only when it lies in the
        // doctor's tree: the file may come from elsewhere.
        const std::optional<QString> named = optionalText(*meta, "thumbnail");
        // The named picture is resolved against the folder's directory, so a bare name and a
        // relative path both work; it is stored as an absolute path.
        if (named && isFileUnder(QFileInfo(QDir(directory), *named).filePath(), deviceRoot))
            metadata.thumbnail = QFileInfo(QDir(directory), *named).absoluteFilePath();
    }
    // The folder is searched only when no valid picture was named. A directory that does not exist
    // gives no picture instead of failing.
    if (!metadata.thumbnail && QFileInfo(directory).isDir())
        metadata.thumbnail = firstPicture(directory);
    if (metadata.thumbnail)
        metadata.thumbnailModified = QFileInfo(*metadata.thumbnail).lastModified();
    return metadata;
}

QCoro::Task<std::optional<FolderMetadata>> FolderMetadataReader::readForEdit(StorageSite site, QString folderPath)
{
    const QString path = folderPath.trimmed();
    // A blank path yields nothing at all, while a failure below yields an empty record, so the
    // caller can tell no folder apart from an unreadable one.
    if (path.isEmpty())
        co_return std::nullopt;
    try {
        if (site.backend == StorageBackend::cloud)
            co_return co_await readCloud(path);
        const QString root = site.requireDeviceRoot();
        auto read = [root, path] { return readDeviceForEdit(root, path); };
        co_return co_await runBlocking(read);
    } catch (...) {
        // catch (...) also takes failures that are not std::exception, so the dialog always gets a
        // record once the path is not blank.
        logCaughtFailure(QStringLiteral("_prefillFromMetadata error"));
    }
    co_return FolderMetadata();
}

QCoro::Task<FolderMetadata> FolderMetadataReader::readCloud(QString folderPath)
{
    FolderMetadata metadata;
    // An index node that is missing or is not an object leaves both fields empty, so the marker is
    // asked for both.
    const json node = co_await m_database.get(StorageLayout::folderIndexNode(folderPath));
    if (node.is_object()) {
        const auto colour = node.find("folderColor");
        if (colour != node.end() && colour->is_string())
            metadata.colour = QString::fromStdString(colour->get<std::string>());
        const auto date = node.find("date");
        if (date != node.end())
            metadata.date = indexDate(*date);
    }
    // When the index gives both values, the marker's metadata request is skipped.
    if (metadata.colour && metadata.date)
        co_return metadata;
    // The marker's own metadata fill the gaps; a missing marker is no failure.
    try {
        const StorageObjectMetadata marker = co_await m_storage.getMetadata(StorageLayout::markerPath(folderPath));
        const StorageCustomMetadata &custom = marker.customMetadata;
        if (!metadata.colour && custom.contains(QStringLiteral("folderColor")))
            metadata.colour = custom.value(QStringLiteral("folderColor"));
        if (!metadata.date && custom.contains(QStringLiteral("modifiedTime")))
            metadata.date = parseTime(custom.value(QStringLiteral("modifiedTime")));
    } catch (...) {
        logCaughtFailure(QStringLiteral("No marker metadata for %1").arg(folderPath));
    }
    co_return metadata;
}

FolderMetadata FolderMetadataReader::readDeviceForEdit(const QString &deviceRoot, const QString &folderPath)
{
    const QString directory = StoragePathGuard::deviceLocation(deviceRoot, folderPath);
    FolderMetadata metadata;
    try {
        if (const std::optional<json> meta = readMetaObject(directory)) {
            const auto colour = meta->find("folderColor");
            if (colour != meta->end() && colour->is_string())
                metadata.colour = QString::fromStdString(colour->get<std::string>());
            metadata.date = folderDate(*meta);
        }
    } catch (...) {
        logCaughtFailure(QStringLiteral("Unreadable metadata of %1").arg(folderPath));
    }
    const QFileInfo marker(StorageLayout::joinLocal({directory, QString::fromLatin1(StorageLayout::markerName)}));
    // Only the date has this fallback; the colour stays empty when the metadata file has none or
    // could not be read.
    if (!metadata.date && marker.exists())
        metadata.date = marker.lastModified();
    return metadata;
}
