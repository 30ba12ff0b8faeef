#pragma once

#include "controller/storage_site.h"

#include <QCoroTask>
#include <QString>
#include <QStringView>

#include <optional>

class FirebaseStorageClient;
class StoragePathGuard;

// A spreadsheet record's "data.csv" and the pictures of its picture cells.
// The paths are "<record folder path>/data.csv" and "<record folder
// path>/images/<picture>", the record folder path exactly as the record
// stores it; they go through the guard first.
class SpreadsheetStorage {
public:
    SpreadsheetStorage(FirebaseStorageClient &storage, const StoragePathGuard &guard);

    // Writes the text as UTF-8, replacing the file whole (never a truncated
    // one). Throws on failure.
    QCoro::Task<> uploadCSVToStorage(StorageSite site, QString sheetPath, QString text);
    // The file's text; nothing when there is no file yet. A file that is
    // there but cannot be read (unreachable store, over the read limit, not
    // UTF-8) throws, so an editor never takes it for an empty sheet.
    QCoro::Task<std::optional<QString>> readCSVFromStorage(StorageSite site, QString sheetPath);
    // Stores the picture file and gives its address; nothing when the local
    // file is missing. Throws on failure.
    QCoro::Task<std::optional<QString>> uploadImageToStorage(StorageSite site, QString picturePath, QString localFile);

    // Cloud reads of "data.csv" stop at this many bytes.
    static constexpr qint64 readCap = 10485760;
    // Whether a "data.csv" of `text` stored on `backend` can be read back:
    // on the cloud its UTF-8 form must stay within readCap.
    static bool canReadBack(StorageBackend backend, QStringView text);

private:
    FirebaseStorageClient &m_storage;
    const StoragePathGuard &m_guard;
};
