#pragma once

#include "support/drive_services.h"
#include "support/run_task.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <string>

// The drive services for doctor 42 on the backend of the test's parameter.
class SheetBackendTest : public DriveServices, public ::testing::TestWithParam<StorageBackend> {
protected:
    void SetUp() override { useBackend(GetParam()); }
    StorageBackend backend() const { return GetParam(); }
    bool onCloud() const { return GetParam() == StorageBackend::cloud; }

    // The stored bytes; nothing when there is no such document.
    std::optional<QByteArray> bytesAt(const QString &path) const;
    void putText(const QString &path, const QString &text) { put(backend(), path, text.toUtf8()); }
    // Uploads the cloud store received.
    size_t uploadCount() const;
    // The pattern of the cloud store's upload requests.
    static std::string uploadPattern();
};
