/*
 * Reads an object resource from the store's JSON answer into StorageObjectMetadata. Most fields
 * are read leniently: a missing or non-text field gives an empty string or an invalid time. A
 * missing name or an unreadable size fails the whole read with AppException.
 */
#include "platform/firebase/storage_object_metadata.h"

#include "utils/app_exception.h"

namespace {

QString text(const nlohmann::ordered_json &json, const char *key)
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string())
        return QString();
    return QString::fromStdString(found->get<std::string>());
}

// Sizes travel as decimal text; a number is accepted too.
qint64 sizeOf(const nlohmann::ordered_json &json)
{
    const auto found = json.find("size");
    if (found == json.end())
        return 0;
    if (found->is_number_integer())
        return found->get<qint64>();
    bool ok = false;
    // Text such as "1024" gives 1024, and an absent size gives 0; text that is not a whole number,
    // negative text, or a value of another JSON type such as a float or boolean fails.
    const qint64 value = found->is_string() ? QString::fromStdString(found->get<std::string>()).toLongLong(&ok) : 0;
    if (!ok || value < 0)
        throw AppException(QStringLiteral("Invalid object size in the storage answer"));
    return value;
}

QDateTime timeOf(const nlohmann::ordered_json &json, const char *key)
{
    // A missing key or text that is not an ISO 8601 time gives an invalid QDateTime rather than a
    // failure.
    return QDateTime::fromString(text(json, key), Qt::ISODateWithMs);
}

} // namespace

QString StorageObjectMetadata::firstDownloadToken() const
{
    // Empty pieces are skipped and the first token is trimmed, so ",t1, t2" gives "t1" and an
    // empty string gives an empty token.
    const QStringList tokens = downloadTokens.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return tokens.isEmpty() ? QString() : tokens.first().trimmed();
}

StorageObjectMetadata StorageObjectMetadata::fromJson(const nlohmann::ordered_json &json)
{
    if (!json.is_object() || !json.contains("name"))
        throw AppException(QStringLiteral("Invalid object metadata in the storage answer"));
    StorageObjectMetadata metadata;
    metadata.name = text(json, "name");
    metadata.bucket = text(json, "bucket");
    metadata.size = sizeOf(json);
    metadata.contentType = text(json, "contentType");
    metadata.updated = timeOf(json, "updated");
    metadata.timeCreated = timeOf(json, "timeCreated");
    metadata.md5Hash = text(json, "md5Hash");
    metadata.downloadTokens = text(json, "downloadTokens");
    if (const auto custom = json.find("metadata"); custom != json.end())
        metadata.customMetadata = StorageCustomMetadata::fromJson(*custom);
    return metadata;
}
