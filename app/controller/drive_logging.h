#pragma once

#include "utils/failure_text.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <exception>

// The developer log of document storage.
Q_DECLARE_LOGGING_CATEGORY(lcDrive)

// `The folder "<name>" already exists`, by the record folder's own name: the
// refusal to create or move a record folder onto one that is there, so two
// records never share a folder.
QString folderExistsText(const QString &path);

// `"<name>" already exists in "<folder>"`, both by their own names, for the
// storage path `path` of a file or sub-folder: the refusal to rename one onto
// a name that its folder holds.
QString nameExistsText(const QString &path);

// What befell the item at `path` in the folder `folder` (both storage paths
// or both local ones), as the doctor knows them: the item by its path below
// the folder, in the folder by its own name. The folder's own data (its
// marker, its metadata file) stands for the folder that holds it, and the
// folder itself goes by its own name alone.
FileFailure itemOf(const QString &folder, const QString &path, QString reason);

// `"<name>" in "<folder>"`: the file or folder at `path` (a storage or local
// path) as itemOf names it in its own folder, each name as pathText::shown
// writes it.
QString itemText(const QString &path);

// The text of `failure` to read or write the file at `path` (a storage or
// local path), as a page shows it: a refusal of the disk names the file in its
// folder with the reason in plain words (`Exception: "x.pdf" in "Scans": no
// space left on the disk`), never the path where the bytes were going; any
// other failure keeps its own text.
QString fileFailureShown(const std::exception &failure, const QString &path);

// Writes "<what>: <the failure being handled>" to the developer log on one
// line (pathText::shown). Call it only inside a catch block.
void logCaughtFailure(const QString &what);

// `Rename incomplete, the folder keeps its name: <failures>`, the failures as
// fileFailureText writes them: a move that kept the old folder whole.
QString renameIncompleteText(const QList<FileFailure> &failures);

// Why a step failed, to follow a file's name: the disk's refusal in plain
// words, the system's own failure without its "Exception: ", a request's
// without the file it names again; the failure's whole text when it has no
// reason of its own. Never empty.
QString failureReason(const std::exception_ptr &failure);
