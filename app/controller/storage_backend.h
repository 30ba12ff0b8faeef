#pragma once

#include <QString>

// Which store serves the storage operations: the cloud object store or the
// folder on this device.
enum class StorageBackend { cloud, device };

// "StorageBackend.cloud" or "StorageBackend.device", as the log shows it.
QString storageBackendText(StorageBackend backend);
