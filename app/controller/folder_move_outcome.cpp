/*
 * Turns what a folder move could not finish into one warning for the user, returned together with
 * the files left behind.
 */
#include "controller/folder_move_outcome.h"

#include "utils/count_text.h"
#include "utils/path_text.h"

FolderMoveOutcome FolderMoveOutcome::of(const QString &newPath, const QList<FileFailure> &leftovers,
                                        const QString &detailsFailure)
{
    // Each undone part adds one clause, and the clauses are joined by "; ".
    QStringList undone;
    if (!leftovers.isEmpty())
        undone.append(QStringLiteral("%1 could not be removed: %2")
                          .arg(countText(leftovers.size(), QStringLiteral("old file"), QStringLiteral("old files")),
                               fileFailureText(leftovers)));
    if (!detailsFailure.isEmpty())
        undone.append(QStringLiteral("its details could not be saved: %1").arg(detailsFailure));
    FolderMoveOutcome outcome;
    outcome.leftovers = leftovers;
    // When nothing was left undone, the warning stays empty, which marks the move as finished;
    // otherwise it names only the new folder's last segment.
    if (!undone.isEmpty())
        outcome.warning = QStringLiteral("The folder was moved to \"%1\", but %2")
                              .arg(pathText::shown(pathText::lastSegment(newPath)), undone.join(QStringLiteral("; ")));
    return outcome;
}
