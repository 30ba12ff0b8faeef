#pragma once

#include "utils/failure_text.h"

#include <QList>
#include <QString>

// A folder move that carried every document to the new folder. What it could
// not finish (old files it could not remove, the new folder's own details it
// could not save) does not undo the move: it is named here for the user, and
// a later move of the same folder removes the old files.
struct FolderMoveOutcome {
    // Old files whose copies arrived but which are still in place, each by
    // its path below the old folder (itemOf), with why.
    QList<FileFailure> leftovers;
    // What was left undone, in words; empty when the move finished.
    QString warning;

    // `detailsFailure`: why the new folder's marker could not be written, in
    // plain words (failureReason); empty when it was.
    static FolderMoveOutcome of(const QString &newPath, const QList<FileFailure> &leftovers,
                                const QString &detailsFailure = QString());
};
