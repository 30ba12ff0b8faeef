#pragma once

#include "controller/storage_backend.h"

#include <QString>

#include <optional>

class DriveProvider;

// What a page's last listing was of: the folder (DriveProvider's fileId)
// and the store it was read from. Another folder opened on the page, or a
// switch of store, wants a new listing: the rows would show what another
// folder or store holds.
class ListedFolder {
public:
    // Notes where `drive` points now, as the listing about to start is of
    // it; returns the folder.
    QString note(const DriveProvider &drive);
    // Whether a listing was made and `drive` points elsewhere since.
    bool isStale(const DriveProvider &drive) const;

private:
    bool m_hasListed = false;
    QString m_folder;
    StorageBackend m_backend = StorageBackend::cloud;
    std::optional<QString> m_root;
};
