#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <exception>

// The developer log of document storage.
Q_DECLARE_LOGGING_CATEGORY(lcDrive)

// The text of a caught failure as the log and the pages show it: the
// failure's own text ("Exception: <message>" for the system's own).
QString failureText(const std::exception_ptr &failure);

// Paths for a message: the first ten, then how many more there are.
QString listedPaths(const QStringList &paths);

// "The folder <path> already exists": the refusal to create or move a folder
// onto one that is there, so two records never share a folder.
QString folderExistsText(const QString &path);
