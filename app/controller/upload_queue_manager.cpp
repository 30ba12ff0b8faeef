/*
 * Constructs the manager as a ChangeNotifier under parent, with no other setup.
 */
#include "controller/upload_queue_manager.h"

UploadQueueManager::UploadQueueManager(QObject *parent)
    : ChangeNotifier(parent)
{
}
