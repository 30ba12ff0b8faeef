#include "wifisync/wifi_sync_fixture.h"

#include "support/rename_faults.h"
#include "support/sync_faults.h"
#include "support/wait_bounds.h"
#include "utils/file_identity.h"
#include "wifisync/slow_disk_syncs.h"

#include <QTest>

#include <optional>
#include <utility>

namespace {

// When the local name of the phone's file came to be held.
enum class Made {
    byAnEarlierSync,      // the phone's own file, copied by a sync without deletion
    beforeTheSync,        // by the doctor, or by a sync whose phone file is gone since
    whileOnItsWay,        // while its download is under way
    justBeforeItsPlacing, // at the very moment, on a disk whose rename cannot refuse to replace
};

struct LocalNamesake {
    const char *name;
    Made made;
    const char *localBytes; // what holds the name (not byAnEarlierSync); null: a link to the phone's bytes
    bool provenWhole;       // the answer marks its end; else it has no length and the tree no size
    bool deleteAfterSync;
    bool downloaded;
    bool confirmed;
    bool replaced;          // the phone's file took the name; else what held it stays as it was
    const char *reason = nullptr; // of a failure, in the log
    qsizetype sharedStart = 0;    // bytes the phone's file and the local one begin with, alike
    std::optional<SyncFaults::Kinds> failingSyncs = std::nullopt; // during the sync
};

void PrintTo(const LocalNamesake &c, std::ostream *out)
{
    *out << c.name;
}

const char *const otherBytes = "a file of that name with other bytes is there and stays as it is";
const char *const inTheWay = "another item of that name is in the way and stays as it is";
const char *const cannotSync = "Input/output error";
// Past the piece a comparison reads at a time.
constexpr qsizetype pastTheFirstPiece = 64 * 1024 + 1;

class LocalNamesakes : public WifiSyncTest, public ::testing::WithParamInterface<LocalNamesake> {
protected:
    // Puts what the row says under the name.
    void make(const QString &path)
    {
        const LocalNamesake &c = GetParam();
        if (c.localBytes) {
            writeLocalFile(path, localBytes());
        } else {
            writeLocalFile(elsewhere(), phoneBytes);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            ASSERT_TRUE(QFile::link(elsewhere(), path));
        }
        before = identityOf(path);
    }

    // Inside the destination: a link that leads out is refused before any request.
    QString elsewhere() const { return local(QStringLiteral("elsewhere.jpg")); }
    QByteArray localBytes() const { return QByteArray(GetParam().sharedStart, 's') + GetParam().localBytes; }

    const std::string remote = "patients/A/IMG_0001.jpg";
    const QByteArray phoneBytes = QByteArray(GetParam().sharedStart, 's') + "the photo the phone took last";
    std::optional<FileIdentity> before;
};

// A phone that names a new photo as one synced and deleted before, or a
// doctor's own file under that name: with deletion on, what holds the local
// name may be the only copy left, so a download never replaces it. It
// stands for the phone's file only when it is a file of the same bytes;
// anything else fails that file, which stays on the phone. Without deletion
// the phone keeps its file and the local one gives way.
TEST_P(LocalNamesakes, AreNeverReplacedWithDeletion)
{
    const LocalNamesake &c = GetParam();
    nlohmann::ordered_json file = {{"path", remote}, {"patientId", 1}};
    TransferAnswer answer;
    answer.contentType = "application/octet-stream";
    answer.body = phoneBytes.toStdString();
    if (c.provenWhole)
        file["size"] = phoneBytes.size();
    else
        answer.framing = TransferAnswer::Framing::none;
    if (c.made == Made::whileOnItsWay) {
        answer.holdBeforeAnswer = true;
        answer.asThePhone = true;
    }
    phone.setTree(nlohmann::ordered_json{{"tree", {{"path", "patients/A"}, {"files", {file}}}}}.dump());
    phone.addFile(remote, phoneBytes.toStdString());
    phone.script("GET", "/api/download", answer);
    connectToPhone();
    const QString localPath = local(QStringLiteral("A-1/IMG_0001.jpg"));
    if (c.made == Made::byAnEarlierSync) {
        ASSERT_TRUE(sync(false).success);
        before = identityOf(localPath);
    } else if (c.made == Made::beforeTheSync) {
        make(localPath);
    }

    LogCapture log;
    const SlowDiskSyncs syncs(0);
    std::optional<SyncFaults> failingSyncs;
    if (c.failingSyncs)
        failingSyncs.emplace(*c.failingSyncs);
    SyncResult result;
    if (c.made == Made::justBeforeItsPlacing) {
        RenameFaults faults(EINVAL);
        faults.beforePlacing(localPath, [&] { make(localPath); });
        result = sync(c.deleteAfterSync);
    } else if (c.made == Made::whileOnItsWay) {
        QCoro::Task<SyncResult> running = client->syncToLocal(c.deleteAfterSync, destination(), {QString()});
        ASSERT_TRUE(QTest::qWaitFor([&] { return phone.heldCount() == 1; }, workTimeoutMs));
        make(localPath);
        phone.releaseHeld();
        result = runTask(std::move(running));
    } else {
        result = sync(c.deleteAfterSync);
    }

    ASSERT_TRUE(before) << "nothing held the name";
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.downloadedFiles, c.downloaded ? 1 : 0);
    EXPECT_EQ(result.failedPaths, c.downloaded ? QStringList() : QStringList({QString::fromStdString(remote)}));
    EXPECT_EQ(phone.hasFile(remote), !c.confirmed);
    EXPECT_EQ(confirms().size(), c.confirmed ? 1u : 0u);
    if (c.replaced) {
        EXPECT_EQ(readLocalFile(localPath), phoneBytes);
    } else {
        EXPECT_EQ(identityOf(localPath), before) << "what held the name was replaced";
        EXPECT_EQ(readLocalFile(localPath), c.localBytes && c.made != Made::byAnEarlierSync ? localBytes() : phoneBytes);
    }
    // The phone deletes its file only once the one standing for it is on
    // the disk, its folder entry too.
    if (c.confirmed) {
        EXPECT_TRUE(syncs.holdsSyncedFile(localPath));
        EXPECT_TRUE(syncs.holdsSyncedFile(QFileInfo(localPath).path()));
    }
    if (failingSyncs) {
        EXPECT_GE(failingSyncs->failed(), 1);
    }
    EXPECT_EQ(entriesBelow(QFileInfo(localPath).path()), QStringList({QStringLiteral("IMG_0001.jpg")}));
    if (c.reason) {
        const QString line = QStringLiteral("❌ Download failed: %1 - Exception: Cannot write %2: %3")
                                 .arg(QString::fromStdString(remote), localPath, QString::fromUtf8(c.reason));
        EXPECT_EQ(log.linesContaining(line).size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sync, LocalNamesakes,
    ::testing::Values(
        LocalNamesake{"OtherBytesFromBefore", Made::beforeTheSync, "an earlier photo", true, true, false, false, false, otherBytes},
        // Of the same length, alike up to a byte past the first piece read.
        LocalNamesake{"OtherBytesFarIntoAFileOfTheSameLength", Made::beforeTheSync, "the photo the phone took LAST", true,
                      true, false, false, false, otherBytes, pastTheFirstPiece},
        LocalNamesake{"OtherBytesAndAnAnswerThatProvesNothing", Made::beforeTheSync, "an earlier photo", false, true, false,
                      false, false, otherBytes},
        LocalNamesake{"OtherBytesMadeWhileTheFileIsOnItsWay", Made::whileOnItsWay, "the doctor's notes", true, true, false,
                      false, false, otherBytes},
        LocalNamesake{"OtherBytesMadeJustBeforeItsPlacing", Made::justBeforeItsPlacing, "the doctor's notes", true, true,
                      false, false, false, otherBytes},
        LocalNamesake{"TheSameFileSyncedAgain", Made::byAnEarlierSync, nullptr, true, true, true, true, false},
        LocalNamesake{"TheSameLargeFileSyncedAgain", Made::byAnEarlierSync, nullptr, true, true, true, true, false, nullptr,
                      pastTheFirstPiece},
        // Its folder entry must reach the disk before the phone deletes its file.
        LocalNamesake{"TheSameFileOnADiskThatCannotSyncItsFolder", Made::byAnEarlierSync, nullptr, true, true, false, false,
                      false, cannotSync, 0, SyncFaults::folders},
        LocalNamesake{"TheSameFileAndAnAnswerThatProvesNothing", Made::byAnEarlierSync, nullptr, false, true, true, false,
                      false},
        LocalNamesake{"ALinkToTheSameBytes", Made::beforeTheSync, nullptr, true, true, false, false, false, inTheWay},
        LocalNamesake{"OtherBytesWithoutDeletion", Made::beforeTheSync, "an earlier photo", true, false, true, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
