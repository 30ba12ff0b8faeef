#pragma once

#include "controller/storage_site.h"
#include "model/storage/storage_folder.h"
#include "model/storage/storage_item.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class FirebaseStorageClient;
class StoragePathGuard;

// One level of a folder: its sub-folders, or its files without the ".keep"
// markers. Neither follows a link on the device, where a folder that does
// not exist yet is created empty. Failures are thrown; the caller decides.
class FolderListings {
public:
    FolderListings(FirebaseStorageClient &storage, const StoragePathGuard &guard);

    // The sub-folders of a record folder, its path as the dialogs pass it
    // (read as the folder creating the record made).
    QCoro::Task<QList<StorageFolder>> folders(StorageSite site, QString recordFolder);
    // On the cloud each file's size and update time come from its metadata,
    // read several files at a time; the files keep the listing's order, and
    // a file whose metadata cannot be read is listed without them.
    QCoro::Task<QList<StorageItem>> files(StorageSite site, QString path);

private:
    QString deviceDirectory(const StorageSite &site, const QString &path) const;
    // Fills in the item's time and size from its metadata, when they can be read.
    QCoro::Task<> describe(StorageItem &item);

    FirebaseStorageClient &m_storage;
    const StoragePathGuard &m_guard;
};
