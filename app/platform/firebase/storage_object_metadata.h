#pragma once

#include "platform/firebase/storage_custom_metadata.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// What the object store tells about one stored object.
struct StorageObjectMetadata {
    QString name;            // full path from the bucket root
    QString bucket;
    qint64 size = 0;
    QString contentType;
    QDateTime updated;
    QDateTime timeCreated;
    QString md5Hash;         // base64
    QString downloadTokens;  // comma-separated
    StorageCustomMetadata customMetadata;

    // The first download token, empty when the object has none.
    QString firstDownloadToken() const;

    // Reads the object resource; throws AppException when it is not one.
    static StorageObjectMetadata fromJson(const nlohmann::ordered_json &json);
};
