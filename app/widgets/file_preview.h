#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class FileDialogs;

// Asks where to save a file: FileDialogs::saveLocationSafely, for the pages.
// Gives the chosen absolute path, nothing when the user cancels, and fails
// when the dialog cannot be shown.
QCoro::Task<std::optional<QString>> pickSaveLocationSafe(FileDialogs &dialogs, QString suggestedName);
