/*
 * Shared setup for the storage tests. Each test gets a fake store for test-bucket, credentials
 * holding tok, a client pointed at the store's origin and a temporary directory. Helpers write and
 * read files and filter recorded requests. StorageTest and StorageTableTest combine the fixture
 * with plain and parameterized GoogleTest fixtures.
 */
#pragma once

#include "platform/firebase/firebase_storage_client.h"
#include "support/fake_storage_server.h"
#include "support/static_credentials.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A failed ASSERT here returns from this helper only; the calling test carries on after it.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty QByteArray, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A storage client talking to a fresh fake store on 127.0.0.1.
class StorageFixture {
protected:
    static constexpr const char *bucketName = "test-bucket";

    // Members are built in declaration order, so server exists before client reads its origin, and
    // dir comes last.
    StorageFixture()
        : server(bucketName)
        , credentials(QStringLiteral("tok"))
        , client(std::make_unique<FirebaseStorageClient>(QUrl(server.origin()), QString::fromLatin1(bucketName),
                                                         &credentials))
    {
        server.start();
    }

    // The recorded requests with this method whose path starts with `prefix`.
    std::vector<RecordedRequest> requestsOf(const std::string &method, const std::string &prefix = "/v0/b/") const
    {
        std::vector<RecordedRequest> matching;
        for (const RecordedRequest &request : server.requests()) {
            // rfind from position 0 is a starts-with test on the request path.
            if (request.method == method && request.path.rfind(prefix, 0) == 0)
                matching.push_back(request);
        }
        return matching;
    }

    QString tempPath(const QString &name) const { return dir.filePath(name); }
    QStringList tempEntries() const
    {
        // Hidden entries are included, so a leftover temporary file whose name starts with a dot
        // is still seen.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    FakeStorageServer server;
    StaticCredentials credentials;
    std::unique_ptr<FirebaseStorageClient> client;
    QTemporaryDir dir;
};

class StorageTest : public StorageFixture, public ::testing::Test {};

template <typename Param>
class StorageTableTest : public StorageFixture, public ::testing::TestWithParam<Param> {};
