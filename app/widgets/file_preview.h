#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class FileDialogs;

// Asks where to save a file, proposing `suggestedName` reduced to its base
// name (a stored name must not lead the dialog into another folder). Gives
// the chosen absolute path, or nothing when the user cancels. A dialog that
// fails is reported on the console and fails with AppException "The save
// dialog could not be opened.": nothing is written anywhere the user did not
// choose, and the caller tells the user instead of taking it for a cancel.
QCoro::Task<std::optional<QString>> pickSaveLocationSafe(FileDialogs &dialogs, QString suggestedName);

// The last segment of `name`, with "/" and "\" both taken as separators;
// empty for "." and "..".
QString baseFileName(const QString &name);
