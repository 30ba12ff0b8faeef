/*
 * Finds the sources that a copy would land on. For each source it asks BackgroundTask::create for
 * the destination path a download into the folder would use, then compares that path with the
 * source through DeviceTree::isSameEntry. refusalText names a single source by its file name, or
 * gives the count of several.
 */
#include "view/local/local_copy_guard.h"

#include "controller/device_tree.h"
#include "controller/tasks/background_task.h"

#include <QFileInfo>

namespace localCopyGuard {

QStringList ontoThemselves(const QStringList &sources, const QString &destinationFolder)
{
    QStringList refused;
    for (const QString &source : sources) {
        // Where the copy job would write: the same rule as the job itself.
        const QString destination =
            BackgroundTask::create(TaskType::download, source, destinationFolder, 0).destinationPath;
        if (DeviceTree::isSameEntry(source, destination))
            refused.append(source);
    }
    return refused;
}

QString refusalText(const QStringList &sources)
{
    if (sources.size() == 1)
        return QStringLiteral("\"%1\" is already in that folder").arg(QFileInfo(sources.first()).fileName());
    return QStringLiteral("%1 items are already in that folder").arg(sources.size());
}

} // namespace localCopyGuard
