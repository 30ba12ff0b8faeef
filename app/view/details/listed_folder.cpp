/*
 * Records which folder, backend and device root a listing was made for, so a later check can tell
 * whether the drive now points elsewhere.
 */
#include "view/details/listed_folder.h"

#include "controller/drive_provider.h"

QString ListedFolder::note(const DriveProvider &drive)
{
    m_hasListed = true;
    m_folder = drive.fileId();
    m_backend = drive.backend();
    m_root = drive.deviceRoot();
    return m_folder;
}

bool ListedFolder::isStale(const DriveProvider &drive) const
{
    // This is always false before the first note().
    return m_hasListed
           && (drive.fileId() != m_folder || drive.backend() != m_backend || drive.deviceRoot() != m_root);
}
