#pragma once

#include "utils/failure_text.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// The developer log of document storage.
Q_DECLARE_LOGGING_CATEGORY(lcDrive)

// Paths for a message: the first ten, then how many more there are.
QString listedPaths(const QStringList &paths);

// "The folder <path> already exists": the refusal to create or move a folder
// onto one that is there, so two records never share a folder.
QString folderExistsText(const QString &path);
