#pragma once

#include "controller/storage_site.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

class FirebaseDatabaseClient;
class FirebaseStorageClient;

// What a sub-folder's metadata tell: its tag colour text, its date and, on
// the device, a picture to show for it. Absent parts were not found.
struct FolderMetadata {
    std::optional<QString> colour;
    std::optional<QDateTime> date;
    // A regular file in the device tree, with its modification time.
    std::optional<QString> thumbnail;
    QDateTime thumbnailModified;
};

// The two readers of a sub-folder's colour and date beside DriveProvider:
// the folder row's reader (the device tree only) and the edit dialog's
// reader (the cloud folder index and marker, or the device tree). Both read
// the date the folder dialog writes ("modifiedTime") when "date" is missing.
class FolderMetadataReader {
public:
    FolderMetadataReader(FirebaseStorageClient &storage, FirebaseDatabaseClient &database);

    // The row's reader: ".meta.json" of the folder under `deviceRoot`, then
    // the first picture directly in the folder. Throws when the file cannot
    // be read, is not a JSON object or holds a value of another type, or
    // the folder cannot be listed. Blocking; run it on a worker.
    static FolderMetadata readDeviceCard(const QString &deviceRoot, const QString &folderPath);

    // The edit dialog's reader. Nothing for a path that is empty once
    // trimmed. Never fails: what cannot be read stays absent (logged).
    QCoro::Task<std::optional<FolderMetadata>> readForEdit(StorageSite site, QString folderPath);

    // A text of the folder metadata as a time: ISO-8601, or nothing.
    static std::optional<QDateTime> parseTime(const QString &text);

private:
    QCoro::Task<FolderMetadata> readCloud(QString folderPath);
    static FolderMetadata readDeviceForEdit(const QString &deviceRoot, const QString &folderPath);

    FirebaseStorageClient &m_storage;
    FirebaseDatabaseClient &m_database;
};
