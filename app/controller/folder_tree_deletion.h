#pragma once

#include "controller/storage_site.h"

#include <QCoroTask>
#include <QString>

class CloudTree;
class FirebaseDatabaseClient;

// Deletes a folder with everything in it: on the cloud every object under
// it, then its index record; on the device its directory. Logs the deletion
// as "<what> (Cloud): <path>" or "<what> (Device): <directory>"; a device
// folder that is not there is nothing to do and is not logged. Failures are
// thrown.
class FolderTreeDeletion {
public:
    FolderTreeDeletion(CloudTree &cloudTree, FirebaseDatabaseClient &database);

    QCoro::Task<> deleteTree(StorageSite site, QString path, QString what);

private:
    CloudTree &m_cloudTree;
    FirebaseDatabaseClient &m_database;
};
