#pragma once

#include "model/storage/file_item.h"
#include "model/storage/folder_item.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// What the local folders and local files pages list, read straight from the
// disk. Links are followed. Every call blocks: run it on a worker.
namespace localListing {

// The direct sub-folders of `folder`, hidden ones included, each with its
// number of direct entries, by lower-cased name. Nothing when `folder` is
// not a directory or cannot be listed; a sub-folder whose status cannot be
// read is left out.
std::optional<QList<FolderItem>> folders(const QString &folder);

// The same on a worker; nothing too when the listing threw (it is logged).
QCoro::Task<std::optional<QList<FolderItem>>> foldersOffThread(QString folder);

// The number of direct entries of `folder` (files, folders and links, hidden
// markers such as ".keep" included); 0 when it cannot be listed.
int countItems(const QString &folder);

// The direct entries of `folder` that the files page shows (see isShownName),
// folders first, then by lower-cased name. Nothing when `folder` is not a
// directory or cannot be listed; an entry whose status cannot be read is
// left out.
std::optional<QList<FileItem>> files(const QString &folder);

// The same on a worker; nothing too when the listing threw (it is logged).
QCoro::Task<std::optional<QList<FileItem>>> filesOffThread(QString folder);

// False for names that begin with "." and for names holding "keep" (letter
// case counts: "Keep.txt" is shown, "bookkeeping.pdf" is not).
bool isShownName(const QString &name);

// Folders before files, then the lower-cased names by UTF-16 code units;
// names equal apart from case keep their order.
void sortFiles(QList<FileItem> &items);
void sortFolders(QList<FolderItem> &items);

} // namespace localListing
