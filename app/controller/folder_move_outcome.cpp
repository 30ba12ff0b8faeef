#include "controller/folder_move_outcome.h"

#include "controller/drive_logging.h"
#include "utils/count_text.h"

FolderMoveOutcome FolderMoveOutcome::of(const QString &oldPath, const QString &newPath, const QStringList &leftovers,
                                        const QString &markerFailure)
{
    QStringList undone;
    if (!leftovers.isEmpty())
        undone.append(QStringLiteral("%1 could not be removed from %2: %3")
                          .arg(countText(leftovers.size(), QStringLiteral("old file"), QStringLiteral("old files")),
                               oldPath, listedPaths(leftovers)));
    if (!markerFailure.isEmpty())
        undone.append(QStringLiteral("the folder's marker could not be written: %1").arg(markerFailure));
    FolderMoveOutcome outcome;
    outcome.leftovers = leftovers;
    if (!undone.isEmpty())
        outcome.warning = QStringLiteral("The folder was moved to %1, but %2").arg(newPath, undone.join(QStringLiteral("; ")));
    return outcome;
}
