#pragma once

#include <QString>
#include <QStringList>

// A folder move that carried every document to the new folder. What it could
// not finish (old files it could not remove, the new folder's marker it could
// not write) does not undo the move: it is named here for the user, and a
// later move of the same folder removes the old files.
struct FolderMoveOutcome {
    // Old files whose copies arrived but which are still in place.
    QStringList leftovers;
    // What was left undone, in words; empty when the move finished.
    QString warning;

    static FolderMoveOutcome of(const QString &oldPath, const QString &newPath, const QStringList &leftovers,
                                const QString &markerFailure = QString());
};
