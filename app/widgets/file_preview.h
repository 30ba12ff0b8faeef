#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class FileDialogs;

// Asks where to save a file: FileDialogs::saveLocationSafely, for the pages.
// Gives the chosen absolute path, or nothing when the user cancels or the
// dialog fails.
QCoro::Task<std::optional<QString>> pickSaveLocationSafe(FileDialogs &dialogs, QString suggestedName);
