/*
 * Calls DeviceTree::removeTree on each path in turn and collects as failed every path for which
 * that call returns a non-empty result.
 */
#include "view/local/local_entry_deletion.h"

#include "controller/device_tree.h"

QStringList deleteLocalEntries(const QStringList &paths)
{
    QStringList failed;
    for (const QString &path : paths) {
        if (!DeviceTree::removeTree(path).isEmpty())
            failed.append(path);
    }
    return failed;
}
