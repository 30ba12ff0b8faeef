#include "view/local/local_entry_deletion.h"

#include "controller/device_tree.h"
#include "utils/app_exception.h"

QStringList deleteLocalEntries(const QStringList &paths)
{
    QStringList failed;
    for (const QString &path : paths) {
        try {
            DeviceTree::_deleteFolderRecursiveDevice(path);
        } catch (const AppException &) {
            failed.append(path);
        }
    }
    return failed;
}
