#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One entry of a picker's type filter: a label and the extensions it allows
// (without the dot); no extensions allows any file.
struct FileTypeGroup {
    QString label;
    QStringList extensions;
};

// The platform's file pickers. Each call shows its dialog without blocking
// the interface and completes when the user has answered. A dialog that
// cannot be shown fails with an exception; cancelling is not a failure.
class FileDialogs {
public:
    virtual ~FileDialogs();

    // One existing file; nothing when cancelled.
    virtual QCoro::Task<std::optional<QString>> openFile(QList<FileTypeGroup> groups) = 0;
    // Several existing files, in the picker's order; empty when cancelled.
    virtual QCoro::Task<QStringList> openFiles(QList<FileTypeGroup> groups) = 0;
    // Where to save, proposing `suggestedName`; nothing when cancelled.
    virtual QCoro::Task<std::optional<QString>> saveLocation(QString suggestedName) = 0;
    // A folder, the accept button reading `confirmText` (the platform's own
    // text when empty); nothing when cancelled.
    virtual QCoro::Task<std::optional<QString>> chooseFolder(QString confirmText) = 0;

    // Where to save, proposing `suggestedName` reduced to its base name (a
    // stored name must not lead the dialog into another folder). Nothing
    // when cancelled. A dialog that fails is reported on the console and
    // fails with AppException "The save dialog could not be opened.", so
    // nothing is written anywhere the user did not choose and the caller
    // tells the user instead of taking it for a cancel.
    QCoro::Task<std::optional<QString>> saveLocationSafely(QString suggestedName);

    // The last segment of `name`, with "/" and "\" both taken as
    // separators; empty for "." and "..".
    static QString baseFileName(const QString &name);
};
