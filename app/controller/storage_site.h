#pragma once

#include "controller/storage_backend.h"

#include <QString>

#include <optional>

// Where one storage operation runs: the backend and device root read once
// at its start, so the whole call is served by the store it began on even
// when the mode changes or the doctor signs out meanwhile.
struct StorageSite {
    StorageBackend backend = StorageBackend::cloud;
    std::optional<QString> deviceRoot;

    // The device root; AppException "Device root not initialized" without one.
    QString requireDeviceRoot() const;
};
