/*
 * Shared file helpers and a gtest fixture that drive the Wi-Fi sync client against a fake phone
 * server. The fixture starts the fake server, then builds a client on its port whose status,
 * progress and per-file progress callbacks append to vectors the tests read back. A test connects
 * first, then syncs into a destination folder inside a temporary parent. Afterwards it compares
 * what landed on disk with what the fake server recorded, through the request list, its download
 * and confirm filters, and a combined ordered log.
 */
#pragma once

#include "support/fake_transfer_server.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "wifi_sync/wifi_sync_client.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

inline QByteArray readLocalFile(const QString &path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeLocalFile(const QString &path, const QByteArray &bytes)
{
    // Missing parent folders are created first; the ASSERT macros only return from this helper, so
    // a caller goes on after a failed write unless it checks for fatal failures.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every entry below `root`, relative to it, hidden ones included, sorted.
inline QStringList entriesBelow(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(root).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

// A client of its own port talking to one fake phone on 127.0.0.1. The
// destination folder sits inside a temporary parent, so a test can see that
// nothing was written beside it.
class WifiSyncTest : public ::testing::Test {
protected:
    static WifiSyncTimeouts quickTimeouts()
    {
        WifiSyncTimeouts timeouts;
        timeouts.handshake = 5s;
        timeouts.inactivity = 5s;
        timeouts.confirm = 5s;
        return timeouts;
    }

    WifiSyncTest()
    {
        // The server is started before the client is created with its port.
        phone.start();
        client = makeClient(quickTimeouts());
    }

    std::shared_ptr<WifiSyncClient> makeClient(WifiSyncTimeouts timeouts)
    {
        auto made = WifiSyncClient::create(phone.port(), timeouts);
        // Each callback captures this, so a client made here must not report after the fixture is
        // destroyed.
        made->onStatus = [this](const QString &text) { statuses.append(text); };
        made->onProgress = [this](int done, int total) { progress.emplace_back(done, total); };
        made->onFileProgress = [this](const QString &name, qint64 received, qint64 expected) {
            fileProgress.push_back({name, received, expected});
        };
        return made;
    }

    void connectToPhone()
    {
        ASSERT_TRUE(runTask(client->connect(phone.hostText())));
        // Statuses from the handshake are dropped so later assertions see only what the sync or
        // listing reports.
        statuses.clear();
    }

    // The default list holds a single empty string rather than no names.
    SyncResult sync(bool deleteAfterSync, QStringList names = QStringList{QString()})
    {
        return runTask(client->syncToLocal(deleteAfterSync, destination(), names));
    }

    QString destination() const { return parent.filePath(QStringLiteral("dest")); }
    QString local(const QString &relative) const { return destination() + QLatin1Char('/') + relative; }
    // What the sync wrote, as paths below the destination.
    QStringList writtenFiles() const { return entriesBelow(destination()); }
    // Everything in the temporary parent that is not the destination or below it.
    QStringList entriesBesideDestination() const
    {
        QStringList beside;
        for (const QString &entry : entriesBelow(parent.path())) {
            // Matches "dest" itself and anything under it, while a sibling such as "dest2" still
            // counts as beside the destination.
            if (entry != QLatin1String("dest") && !entry.startsWith(QLatin1String("dest/")))
                beside.append(entry);
        }
        return beside;
    }

    std::vector<TransferRequest> downloads() const { return phone.requestsTo("GET", "/api/download"); }
    std::vector<TransferRequest> confirms() const { return phone.requestsTo("POST", "/api/confirm"); }
    // The remote paths of the downloads and confirmations, in the order sent.
    std::vector<std::string> transferLog() const
    {
        std::vector<std::string> log;
        for (const TransferRequest &request : phone.requests()) {
            if (request.path == "/api/download")
                log.push_back("download " + request.remotePath());
            else if (request.path == "/api/confirm")
                log.push_back("confirm " + nlohmann::json::parse(request.body).value("path", std::string()));
        }
        return log;
    }

    struct FileProgress {
        QString name;
        qint64 received;
        qint64 expected;
    };

    FakeTransferServer phone;
    QTemporaryDir parent;
    std::shared_ptr<WifiSyncClient> client;
    QStringList statuses;
    std::vector<std::pair<int, int>> progress;
    std::vector<FileProgress> fileProgress;
};
