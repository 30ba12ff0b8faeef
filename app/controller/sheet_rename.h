#pragma once

#include <QCoroTask>
#include <QString>

class DriveProvider;
class FirebaseStorageClient;

// After a record folder moved from `oldFolderId` to `newFolderId`
// (renamePatientFolder), points the picture cells of the "data.csv" now at
// the new folder at the moved pictures, and stores the file again when a
// cell changed. Device backend: "file://<device root>/<old>/images/…"
// becomes ".../<new>/images/…". Cloud backend: a download address of an
// object under "<old>/images/" becomes the download address of the same
// object under "<new>/images/" (a picture that is not there keeps its old
// address). No file: nothing is done.
//
// Gives how many cells changed. Throws (AppException) when the file cannot
// be read or stored; an unreadable file is never written.
QCoro::Task<int> rewriteSheetAfterRename(DriveProvider &drive, FirebaseStorageClient &storage, QString oldFolderId,
                                         QString newFolderId);
