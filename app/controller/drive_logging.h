#pragma once

#include "utils/failure_text.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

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
