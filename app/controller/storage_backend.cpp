/*
 * Maps each backend to its log label; a value outside the enum gives an empty string.
 */
#include "controller/storage_backend.h"

QString storageBackendText(StorageBackend backend)
{
    switch (backend) {
    case StorageBackend::cloud:
        return QStringLiteral("StorageBackend.cloud");
    case StorageBackend::device:
        return QStringLiteral("StorageBackend.device");
    }
    return QString();
}
