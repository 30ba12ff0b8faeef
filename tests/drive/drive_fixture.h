#pragma once

#include "support/drive_services.h"
#include "support/run_task.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <string>

// What the oracle sees of one document: its bytes and, on the cloud, its
// content type and custom metadata.
struct Document {
    QByteArray bytes;
    std::string contentType;
    FakeStorageServer::Metadata metadata;

    bool operator==(const Document &other) const = default;
};
using Documents = std::map<QString, Document>;

// Makes a file or folder undeletable (a folder: also unrenamable, and its
// entries undeletable) while it lives; needs CAP_LINUX_IMMUTABLE.
class Immutable {
public:
    explicit Immutable(const QString &path);
    ~Immutable();
    Immutable(const Immutable &) = delete;
    Immutable &operator=(const Immutable &) = delete;
    bool isSet() const { return m_set; }

private:
    bool setFlag(bool on);

    QString m_path;
    bool m_set = false;
};

// The drive services for doctor 42, with what the drive tests compare.
class DriveFixture : public DriveServices {
public:
    // Every document whose storage path starts with `prefix`.
    Documents documents(StorageBackend backend, const QString &prefix = QString()) const;
    // Every entry (files, folders, links) under the application data folder.
    QStringList localEntries() const;

    // A record folder 42/<name> with the shapes the system writes: the
    // marker with the record data, the spreadsheet, a picture, a sub-folder
    // with its marker and a file, and with `Size::withLargeScan` one more
    // file over the 10 MiB read limit of a whole-object read.
    enum class Size { small, withLargeScan };
    void putRecordTree(StorageBackend backend, const QString &folder, Size size = Size::small);

    size_t requestCount() const { return storage.requestCount() + database.requestCount(); }
};

class DriveTest : public DriveFixture, public ::testing::Test {};

class BackendTest : public DriveFixture, public ::testing::TestWithParam<StorageBackend> {
protected:
    void SetUp() override { useBackend(GetParam()); }
    StorageBackend backend() const { return GetParam(); }
};
