/*
 * Runs the Wi-Fi sync client against a scripted fake phone. Each test fills the phone with files
 * and a folder tree, connects, runs a sync into a temporary destination, and then checks several
 * things: the SyncResult counts, the status and progress reports, the requests the phone logged,
 * the local files written, and which files the phone still holds. Parameterized suites cover
 * hostile remote paths, cut or unusual download answers, malformed trees, and clashing local
 * names; every row's name is printed through PrintTo and becomes the test name. Held answers let a
 * test act in the middle of a sync, such as disconnecting, reconnecting or swapping a folder,
 * before releasing the phone and letting runTask finish the coroutine.
 */
#include "wifisync/wifi_sync_fixture.h"

#include "support/fake_storage_server.h"
#include "support/wait_bounds.h"
#include "wifi_sync/local_sync_path.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

// Text that is not a JSON object gives an empty object here, since a failed parse yields a null
// document.
QJsonObject parsed(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Returns the "path" texts of the collected file objects in their order; an object without a path
// adds an empty string.
QStringList paths(const QList<QJsonObject> &files)
{
    QStringList collected;
    for (const QJsonObject &file : files)
        collected.append(file.value(QLatin1String("path")).toString());
    return collected;
}

// Root files are always taken. A selected name matches any folder whose name contains it, ignoring
// case, and a matched folder brings its subfolders along.
TEST(CollectFiles, TakesTheSelectedPatientFoldersDepthFirst)
{
    // "Case 1" is contained in "Case 12" and, ignoring case, in "CASE 1", so all three folders are
    // matched by it; "Other" is reached only by an empty name or by "other".
    const QJsonObject tree = parsed(R"({"path":"patients","files":[{"path":"patients/root.txt"}],"subfolders":[
        {"path":"patients/Case 1","files":[{"path":"patients/Case 1/a"}],
         "subfolders":[{"path":"patients/Case 1/scans","files":[{"path":"patients/Case 1/scans/b"}]}]},
        {"path":"patients/Case 12","files":[{"path":"patients/Case 12/c"}]},
        {"path":"patients/CASE 1","files":[{"path":"patients/CASE 1/d"}]},
        {"path":"patients/Other","files":[{"path":"patients/Other/e"}]}]})");
    const struct {
        const char *name;
        QStringList names;
        QStringList collected;
    } cases[] = {
        {"a name takes every folder containing it, in any case", {QStringLiteral("Case 1")},
         {"patients/root.txt", "patients/Case 1/a", "patients/Case 1/scans/b", "patients/Case 12/c", "patients/CASE 1/d"}},
        {"lower-case selection", {QStringLiteral("case 12")}, {"patients/root.txt", "patients/Case 12/c"}},
        {"an empty name takes all", {QString()},
         {"patients/root.txt", "patients/Case 1/a", "patients/Case 1/scans/b", "patients/Case 12/c", "patients/CASE 1/d",
          "patients/Other/e"}},
        {"no selection keeps only the root's files", {}, {"patients/root.txt"}},
        {"several names", {QStringLiteral("other"), QStringLiteral("12")},
         {"patients/root.txt", "patients/Case 12/c", "patients/Other/e"}},
    };
    // Each case starts from an empty list, because _collectFiles appends to the list it is given.
    for (const auto &c : cases) {
        QList<QJsonObject> files;
        WifiSyncClient::_collectFiles(tree, files, c.names);
        EXPECT_EQ(paths(files), c.collected) << c.name;
    }
}

TEST_F(WifiSyncTest, SyncCopiesTheSelectedFilesAndReportsEachStep)
{
    LogCapture log;
    // One small file in a nested folder and one 3 MiB file, so that the large one arrives in
    // several chunks and reports progress more than once.
    phone.addFile("patients/Case 12/scans/a.jpg", "scan bytes");
    phone.addSyntheticFile("patients/Case 12/b.bin", 3 * 1024 * 1024);
    phone.addFile("patients/Other/c.txt", "not selected");
    // Gives the "Case 12" folder the id 7, so its local folder is named "Case 12-7", as the
    // written files below show.
    phone.useTreeOfFiles({{"Case 12", 7}});
    connectToPhone();

    // This sync runs without deletion and selects with a lower-case name, so only the "Case 12"
    // files are fetched and the phone keeps everything.
    const SyncResult result = sync(false, {QStringLiteral("case 12")});

    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.totalFiles, 2);
    EXPECT_EQ(result.downloadedFiles, 2);
    EXPECT_EQ(result.failedFiles, 0);
    // The ten bytes of "scan bytes" plus the 3,145,728 synthetic bytes; in MB that is just above
    // 3, which the summary shows as "3.0 MB".
    EXPECT_EQ(result.totalBytes, 10 + 3 * 1024 * 1024);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.summary(), QStringLiteral("Downloaded 2 of 2 files (3.0 MB)"));
    EXPECT_EQ(statuses, QStringList({QStringLiteral("Fetching folder structure..."),
                                     QStringLiteral("Downloading 2 files..."),
                                     QStringLiteral("Sync complete: 2/2 files")}));
    // One (done, total) pair is reported after each finished file.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // The listing includes folders as well as files, so the nested "scans" folder shows up as its
    // own entry.
    EXPECT_EQ(writtenFiles(), QStringList({"Case 12-7", "Case 12-7/b.bin", "Case 12-7/scans", "Case 12-7/scans/a.jpg"}));
    EXPECT_EQ(readLocalFile(local(QStringLiteral("Case 12-7/scans/a.jpg"))), QByteArray("scan bytes"));
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing two 3 MiB arrays.
    EXPECT_TRUE(readLocalFile(local(QStringLiteral("Case 12-7/b.bin")))
                == QByteArray::fromStdString(FakeStorageServer::syntheticBytes(0, 3 * 1024 * 1024)));
    // Per chunk, each file up to its whole size.
    qint64 bigReceived = 0;
    // Only b.bin's steps are checked here: each step must report more bytes received than the one
    // before it.
    for (const FileProgress &step : fileProgress) {
        if (step.name != QLatin1String("b.bin"))
            continue;
        EXPECT_GT(step.received, bigReceived);
        EXPECT_EQ(step.expected, 3 * 1024 * 1024);
        bigReceived = step.received;
    }
    // The last step of b.bin reports the whole file, and a.jpg, which is fetched after it, reports
    // the final step.
    EXPECT_EQ(bigReceived, 3 * 1024 * 1024);
    ASSERT_FALSE(fileProgress.empty());
    EXPECT_EQ(fileProgress.back().name, QStringLiteral("a.jpg"));
    EXPECT_EQ(fileProgress.back().received, 10);
    EXPECT_EQ(log.linesContaining(QStringLiteral("✅ Downloaded: patients/Case 12/scans/a.jpg -> %1")
                                      .arg(local(QStringLiteral("Case 12-7/scans/a.jpg"))))
                  .size(),
              1);
    // Index 1 is the first request after connecting; a single tree request serves the whole sync.
    EXPECT_EQ(phone.requests()[1].target, "/api/tree");
    // Files of a folder are fetched before those of its subfolders, so b.bin goes out before
    // scans/a.jpg.
    EXPECT_EQ(transferLog(), (Strings{"download patients/Case 12/b.bin", "download patients/Case 12/scans/a.jpg"}));
    // Without deletion all three files stay on the phone, the unselected one included.
    EXPECT_EQ(phone.files().size(), 3u);
}

// A null tree, a missing tree, and a tree whose only folder has no files each count as a finished
// sync with no files.
TEST_F(WifiSyncTest, AnEmptyTreeIsACompleteSync)
{
    for (const char *tree : {R"({"tree":null})", "{}", R"({"tree":{"path":"patients","subfolders":[{"path":"patients/A"}]}})"}) {
        phone.setTree(tree);
        connectToPhone();
        // Deletion is on, yet with nothing to fetch every sync still ends as complete.
        const SyncResult result = sync(true);
        EXPECT_TRUE(result.success) << tree;
        EXPECT_EQ(result.totalFiles, 0);
        EXPECT_EQ(statuses.last(), QStringLiteral("Sync complete: 0/0 files"));
        EXPECT_EQ(result.summary(), QStringLiteral("Downloaded 0 of 0 files (0.0 MB)"));
    }
    // Checked once after all three syncs: none of them asked for a file.
    EXPECT_TRUE(downloads().empty());
}

TEST_F(WifiSyncTest, ConfirmationsAreExactAndFollowEachDownload)
{
    // UTF-8 bytes and double quotes in the name test the encoding of both the download query and
    // the confirmation body.
    const std::string first = "patients/Case 12/\xC3\xA4 \"q\".jpg";
    phone.addFile(first, "two");
    phone.addFile("patients/Case 12/z.txt", "one");
    phone.useTreeOfFiles({{"Case 12", 7}});
    // The phone holds its answer to the first confirmation.
    TransferAnswer heldConfirm;
    heldConfirm.holdBeforeAnswer = true;
    heldConfirm.asThePhone = true;
    // Only the confirmation is held. The phone itself still handles the request once it is
    // released.
    phone.script("POST", "/api/confirm", heldConfirm, 1);
    connectToPhone();

    // The sync is started but not awaited, so the test can watch it while the confirmation is
    // held.
    QCoro::Task<SyncResult> running = client->syncToLocal(true, destination(), {QString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.heldCount() == 1; }, 5000));
    // Until the confirmation is answered the first file is not over: it is
    // not reported, and no other file is asked for.
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(downloads().size(), 1u);
    phone.releaseHeld();
    const SyncResult result = runTask(std::move(running));

    EXPECT_TRUE(result.success);
    // z.txt is fetched first, so it is z.txt's confirmation that was held. Each confirmation
    // follows its own download before the next download goes out.
    EXPECT_EQ(transferLog(), (Strings{"download patients/Case 12/z.txt", "confirm patients/Case 12/z.txt",
                                      "download " + first, "confirm " + first}));
    const TransferRequest download = downloads()[1];
    // In the query, '/' is sent as %2F, a space as '+', the quotes as %22, and each UTF-8 byte of
    // the umlaut as its own percent escape.
    EXPECT_EQ(download.target, "/api/download?path=patients%2FCase+12%2F%C3%A4+%22q%22.jpg");
    EXPECT_TRUE(download.body.empty());
    // A download is a bare GET, carrying no body headers and no credentials.
    for (const char *header : {"Content-Type", "Content-Length", "Authorization", "Cookie"})
        EXPECT_FALSE(download.hasHeader(header)) << header;
    const TransferRequest confirm = confirms()[1];
    EXPECT_EQ(confirm.target, "/api/confirm");
    EXPECT_EQ(confirm.header("Content-Type"), "application/json; charset=utf-8");
    // The JSON body keeps the UTF-8 bytes raw, escapes the quotes with backslashes, and asks for
    // deletion.
    EXPECT_EQ(confirm.body, "{\"path\":\"patients/Case 12/\xC3\xA4 \\\"q\\\".jpg\",\"delete\":true}");
    // Content-Length must equal the byte count of the body, not its character count.
    EXPECT_EQ(confirm.header("Content-Length"), std::to_string(confirm.body.size()));
    // The phone deleted what it was told to.
    EXPECT_TRUE(phone.files().empty());
}

// A coroutine that finishes at once, giving the approval callback a ready Task<bool>.
QCoro::Task<bool> answered(bool yes)
{
    co_return yes;
}

TEST_F(WifiSyncTest, DeletionIsAgreedToForTheFilesOfTheSyncsOwnTree)
{
    phone.addFile("patients/A/a.txt", "a");
    phone.addFile("patients/A/b.txt", "b");
    phone.addFile("patients/B/c.txt", "c");
    phone.useTreeOfFiles();
    connectToPhone();
    std::vector<int> asked;
    bool agree = false;
    // Records how many files each approval request covers, then answers with the current value of
    // agree.
    const WifiSyncClient::DeletionApproval approve = [&](int fileCount) {
        asked.push_back(fileCount);
        return answered(agree);
    };
    // Only folder A is selected, so the approval should cover A's two files and not B's.
    const QStringList names{QStringLiteral("A")};

    const SyncResult declined = runTask(client->syncToLocal(true, destination(), names, approve));
    // The count is taken from the sync's own selection, 2, and not from the 3 files on the phone.
    EXPECT_EQ(asked, std::vector<int>{2});
    // A declined approval is neither a success nor an error; the sync stops after reading the tree
    // and sends no download.
    EXPECT_FALSE(declined.success);
    EXPECT_FALSE(declined.error);
    EXPECT_EQ(statuses, QStringList({QStringLiteral("Fetching folder structure..."), QStringLiteral("Sync cancelled")}));
    EXPECT_TRUE(downloads().empty());

    agree = true;
    statuses.clear();
    const SyncResult agreed = runTask(client->syncToLocal(true, destination(), names, approve));
    EXPECT_EQ(asked, (std::vector<int>{2, 2}));
    EXPECT_TRUE(agreed.success);
    EXPECT_EQ(statuses.first(), QStringLiteral("Fetching folder structure..."));
    EXPECT_EQ(statuses.last(), QStringLiteral("Sync complete: 2/2 files"));
    // Only A's files were confirmed for deletion; B was never selected.
    EXPECT_EQ(phone.files(), Strings({"patients/B/c.txt"}));

    // Without deletion nothing is asked.
    phone.useTreeOfFiles();
    EXPECT_TRUE(runTask(client->syncToLocal(false, destination(), names, approve)).success);
    // A sync without deletion never calls the approval callback.
    EXPECT_EQ(asked.size(), 2u);
    // One tree per sync.
    EXPECT_EQ(phone.requestsTo("GET", "/api/tree").size(), 3u);
}

TEST_F(WifiSyncTest, WithDeletionOffNothingIsConfirmed)
{
    phone.addFile("patients/A/a.txt", "a");
    phone.addFile("patients/A/b.txt", "b");
    phone.useTreeOfFiles();
    connectToPhone();

    EXPECT_TRUE(sync(false).success);

    EXPECT_EQ(downloads().size(), 2u);
    EXPECT_TRUE(confirms().empty());
    EXPECT_EQ(phone.files().size(), 2u);
}

TEST_F(WifiSyncTest, AConfirmationThatFailsKeepsTheFileDownloaded)
{
    LogCapture log;
    WifiSyncTimeouts timeouts = quickTimeouts();
    // A short confirmation timeout makes the held confirmation fail quickly.
    timeouts.confirm = 300ms;
    client = makeClient(timeouts);
    phone.addFile("patients/A/a.txt", "a");
    phone.useTreeOfFiles();
    TransferAnswer unanswered;
    unanswered.holdBeforeAnswer = true;
    phone.script("POST", "/api/confirm", unanswered);
    connectToPhone();

    // The confirmation times out, but the file already written still counts as downloaded and the
    // sync still succeeds.
    const SyncResult result = sync(true);
    // Releases the answer that is still held, so the fake phone is not left waiting.
    phone.releaseHeld();

    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.downloadedFiles, 1);
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("Confirm receipt error: The request to the server for confirm failed: timed out"))
            .size(),
        1);
}

// One file of the table lands on the phone and its answer is scripted.
struct HostilePath {
    // Row name, which also becomes the test name.
    const char *name;
    std::string remotePath;
    // Parsed as JSON and stored as the file's "patientId"; a string id is joined into the local
    // folder name.
    const char *patientId;                      // JSON text; null: none
    // Runs before the sync with the destination and a sibling folder outside it, to plant links or
    // clashing entries.
    std::function<void(const QString &dest, const QString &outside)> prepare;
    // When set, the expected local path of the file relative to the destination.
    const char *written;                        // below the destination; null: refused without a request
    // Marks rows whose download goes out and whose refusal comes only when the file is being
    // written.
    bool requested = false;                     // refused only after its request
};

// Lets gtest print a row by its name instead of by its bytes.
void PrintTo(const HostilePath &c, std::ostream *out)
{
    *out << c.name;
}

class HostilePaths : public WifiSyncTest, public ::testing::WithParamInterface<HostilePath> {};

TEST_P(HostilePaths, NeverLeaveTheDestination)
{
    const HostilePath &c = GetParam();
    // A folder beside the destination; nothing may ever reach it.
    const QString outside = parent.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    QDir().mkpath(destination());
    if (c.prepare)
        c.prepare(destination(), outside);
    // A snapshot of what lies next to the destination, so that any entry the sync creates outside
    // it is caught.
    const QStringList besideBefore = entriesBesideDestination();
    // The size of 5 matches the five bytes of "bytes" added below.
    nlohmann::ordered_json file = {{"path", c.remotePath}, {"size", 5}};
    if (c.patientId)
        file["patientId"] = nlohmann::ordered_json::parse(c.patientId);
    // One file directly in a "patients" root folder; its path and patient id decide where it lands
    // locally.
    phone.setTree(nlohmann::ordered_json{{"tree", {{"path", "patients"}, {"files", {file}}}}}.dump());
    phone.addFile(c.remotePath, "bytes");
    connectToPhone();

    const SyncResult result = sync(true);

    // A refused path fails only its own file and never turns the sync into an error.
    EXPECT_FALSE(result.error);
    EXPECT_EQ(entriesBesideDestination(), besideBefore);
    EXPECT_TRUE(entriesBelow(outside).isEmpty()) << entriesBelow(outside).join(' ').toStdString();
    // No ".part" file may remain anywhere below the destination, whether the file was written or
    // refused.
    for (const QString &entry : entriesBelow(destination()))
        EXPECT_FALSE(entry.endsWith(QLatin1String(".part"))) << "left behind: " << entry.toStdString();
    if (c.written) {
        EXPECT_EQ(result.downloadedFiles, 1);
        EXPECT_EQ(readLocalFile(local(QString::fromUtf8(c.written))), QByteArray("bytes"));
        EXPECT_EQ(confirms().size(), 1u);
    } else {
        EXPECT_EQ(result.failedFiles, 1);
        EXPECT_EQ(result.failedPaths, QStringList({QString::fromStdString(c.remotePath)}));
        EXPECT_EQ(downloads().size(), c.requested ? 1u : 0u);
        EXPECT_TRUE(confirms().empty());
        EXPECT_TRUE(phone.hasFile(c.remotePath));
    }
}

// Makes the local folder "C-1", where the file would land, a link that leads outside the
// destination.
void linkOut(const QString &dest, const QString &outside)
{
    ASSERT_TRUE(QFile::link(outside, dest + QStringLiteral("/C-1")));
}

// Leaves "C-1" a real folder but makes its "scans" subfolder a link that leads outside.
void linkDeepOut(const QString &dest, const QString &outside)
{
    QDir().mkpath(dest + QStringLiteral("/C-1"));
    ASSERT_TRUE(QFile::link(outside, dest + QStringLiteral("/C-1/scans")));
}

// A plain file stands where the folder "C-1" has to be created.
void fileAsFolder(const QString &dest, const QString &)
{
    writeLocalFile(dest + QStringLiteral("/C-1"), "a file, not a folder");
}

// The file cannot be renamed into place.
void folderAsFile(const QString &dest, const QString &)
{
    writeLocalFile(dest + QStringLiteral("/C-1/f.txt/inside"), "a folder, not a file");
}

// A last segment of 300 characters, too long for the local file system, so it is refused only once
// the file is being written.
const std::string longPath = "patients/C/" + std::string(300, 'n');

// Written rows show how the local path is built: folder name, a dash, the patient id, then the
// rest of the path. An id of "../../x" gives "C-../../x/f.txt", in which ".." steps out of "C-.."
// and the file stays inside as "x/f.txt". The id "/../../x" gives "C-/../../x", which climbs above
// the destination and is refused. An empty folder name with id 3 gives "-3/a".
INSTANTIATE_TEST_SUITE_P(
    Sync, HostilePaths,
    ::testing::Values(
        HostilePath{"DotDot", "..", nullptr, {}, nullptr},
        HostilePath{"DotDotOfThePatientFolder", "patients/x/..", "1", {}, nullptr},
        HostilePath{"ClimbsAboveTheDestination", "patients/C/../../../x", "1", {}, nullptr},
        HostilePath{"PatientIdClimbsOut", "patients/C/a", "\"/../../x\"", {}, nullptr},
        HostilePath{"AbsolutePath", "/etc/x", "1", {}, nullptr},
        HostilePath{"EmptyPath", "", nullptr, {}, nullptr},
        HostilePath{"NulCharacter", std::string("patients/C/a\0b", 14), "1", {}, nullptr},
        HostilePath{"NewlineInName", "patients/C/a\nb", "1", {}, nullptr},
        HostilePath{"ControlCharacterInPatientId", "patients/C/a", "\"x\\u0007\"", {}, nullptr},
        HostilePath{"LinkInsideLeadsOut", "patients/C/f.txt", "1", linkOut, nullptr},
        HostilePath{"DeeperLinkLeadsOut", "patients/C/scans/f.txt", "1", linkDeepOut, nullptr},
        HostilePath{"ParentIsAFile", "patients/C/f.txt", "1", fileAsFolder, nullptr, true},
        HostilePath{"FileIsAFolder", "patients/C/f.txt", "1", folderAsFile, nullptr, true},
        HostilePath{"NameTooLong", longPath, "1", {}, nullptr, true},
        HostilePath{"PatientIdWithSlashNests", "patients/C/f.txt", "\"a/b\"", {}, "C-a/b/f.txt"},
        HostilePath{"DotDotThatStaysInside", "patients/C/f.txt", "\"../../x\"", {}, "x/f.txt"},
        HostilePath{"EmptyPatientFolder", "patients//a", "3", {}, "-3/a"},
        HostilePath{"SingleSegment", "notes.txt", nullptr, {}, "notes.txt"}),
    [](const auto &info) { return std::string(info.param.name); });

// File A's download (a body of 1,000 bytes) is scripted; B after it is
// sound. An earlier good copy of A is in place. A sync without deletion
// replaces it only with a file that arrived; one with deletion then finds
// what that left under A's name and confirms A only where the same bytes
// arrive again, proven whole.
struct CutDownload {
    // Row name, which also becomes the test name.
    const char *name;
    // Scripts how A's download is answered; the test fills in the body and the content type.
    TransferAnswer answer;
    std::optional<int> treeSize; // A's "size" in the tree
    bool downloaded;             // A counts as downloaded
    bool confirmed;              // and was confirmed
    // Set below 1000 where the answer itself ends the body early, as with a Content-Length of 400.
    qsizetype kept = 1000;       // the bytes of A written when downloaded
};

void PrintTo(const CutDownload &c, std::ostream *out)
{
    *out << c.name;
}

class CutDownloads : public WifiSyncTest, public ::testing::WithParamInterface<CutDownload> {};

TEST_P(CutDownloads, KeepTheGoodCopyAndTheFileOnThePhone)
{
    const CutDownload &c = GetParam();
    // Only a silent phone is waited for briefly.
    if (c.answer.stallAfterHeaders) {
        WifiSyncTimeouts timeouts = quickTimeouts();
        timeouts.inactivity = 400ms;
        client = makeClient(timeouts);
    }
    // A's real content; the scripted answer always carries these same 1000 bytes.
    const std::string body(1000, 'x');
    const std::string a = "patients/A/a.bin";
    nlohmann::ordered_json fileA = {{"path", a}};
    if (c.treeSize)
        fileA["size"] = *c.treeSize;
    const nlohmann::ordered_json fileB = {{"path", "patients/A/b.txt"}, {"size", 1}};
    // The tree gives no patient id, so A's local folder uses the fallback id for "A".
    phone.setTree(nlohmann::ordered_json{{"tree", {{"path", "patients/A"}, {"files", {fileA, fileB}}}}}.dump());
    phone.addFile(a, body);
    phone.addFile("patients/A/b.txt", "b");
    TransferAnswer answer = c.answer;
    answer.body = body;
    answer.contentType = "application/octet-stream";
    // The script applies only to A's path; B is answered normally.
    phone.script("GET", "/api/download", answer, 0, a);
    const QString localA = local(QStringLiteral("A-%1/a.bin").arg(LocalSyncPath::fallbackId(QStringLiteral("A"))));
    // A good earlier copy sits where A lands, so it can be checked whether a failed answer leaves
    // it alone.
    writeLocalFile(localA, "the good old copy");
    connectToPhone();

    // Both syncs run against the same phone and local folder, and the sync with deletion comes
    // second.
    for (const bool deleteAfterSync : {false, true}) {
        SCOPED_TRACE(deleteAfterSync ? "with deletion" : "without deletion");
        const SyncResult result = sync(deleteAfterSync);

        EXPECT_FALSE(result.error);
        // B always arrives, so the count is 2 when A counts as downloaded and 1 otherwise.
        EXPECT_EQ(result.downloadedFiles, c.downloaded ? 2 : 1);
        EXPECT_EQ(result.failedPaths, c.downloaded ? QStringList() : QStringList({QString::fromStdString(a)}));
        // A leaves the phone only after a sync with deletion that confirmed it.
        EXPECT_EQ(phone.hasFile(a), !(deleteAfterSync && c.confirmed));
        // B is complete in every row, so the sync with deletion always removes it.
        EXPECT_EQ(phone.hasFile("patients/A/b.txt"), !deleteAfterSync);
        if (!c.downloaded)
            EXPECT_EQ(readLocalFile(localA), QByteArray("the good old copy"));
        else
            EXPECT_EQ(readLocalFile(localA), QByteArray(c.kept, 'x'));
        // No temporary file stays behind.
        EXPECT_EQ(entriesBelow(QFileInfo(localA).path()), QStringList({"a.bin", "b.txt"}));
    }
    // Frees any answer still held by a stalled row.
    phone.releaseHeld();
}

// Builds an answer with the given framing, optionally cut after a number of body bytes, and
// optionally announcing a Content-Length that differs from the body.
TransferAnswer framed(TransferAnswer::Framing framing, std::optional<uint64_t> closeAfter = std::nullopt,
                      std::optional<uint64_t> announced = std::nullopt)
{
    TransferAnswer answer;
    answer.framing = framing;
    answer.closeAfter = closeAfter;
    answer.announcedLength = announced;
    return answer;
}

// An answer that sends its headers and then no bytes, so the download has to end through the
// inactivity timeout.
TransferAnswer stalled()
{
    TransferAnswer answer;
    answer.stallAfterHeaders = true;
    return answer;
}

// An answer that declares a Content-Encoding the request never asked for.
TransferAnswer encoded(const char *encoding)
{
    TransferAnswer answer;
    answer.headers = {{"Content-Encoding", encoding}};
    return answer;
}

// An answer with the given status and a Location header that points elsewhere.
TransferAnswer failing(int status)
{
    TransferAnswer answer;
    answer.status = status;
    answer.headers = {{"Location", "http://127.0.0.1:9/elsewhere"}};
    return answer;
}

using Framing = TransferAnswer::Framing;

// Worked rows: with a Content-Length of 400 over a 1000-byte body, the first 400 bytes are the
// file and are confirmed. A cut at 400 of an announced 1000 keeps the good copy. With no length in
// the answer, a tree size of 1000 that matches the 1000 bytes received proves the file whole. A
// complete answer is confirmed even when the tree said 100.
INSTANTIATE_TEST_SUITE_P(
    Sync, CutDownloads,
    ::testing::Values(
        CutDownload{"Complete", framed(Framing::length), 1000, true, true},
        CutDownload{"CompleteWithoutSizeInTheTree", framed(Framing::length), std::nullopt, true, true},
        // The file changed on the phone after the tree was read.
        CutDownload{"CompleteButOtherThanTheTreesSize", framed(Framing::length), 100, true, true},
        CutDownload{"ClosedBeforeContentLength", framed(Framing::length, 400), 1000, false, false},
        CutDownload{"ClosedBeforeContentLengthWithoutSize", framed(Framing::length, 400), std::nullopt, false, false},
        CutDownload{"ContentLengthAboveTheBody", framed(Framing::length, std::nullopt, 1500), 1000, false, false},
        CutDownload{"ContentLengthBelowTheBodyEndsIt", framed(Framing::length, std::nullopt, 400), 1000, true, true, 400},
        // A body ended only by the connection proves nothing, but it is kept.
        CutDownload{"NoLengthClosedEarlyIsNotConfirmed", framed(Framing::none, 400), 1000, true, false, 400},
        CutDownload{"NoLengthWithTheTreesSize", framed(Framing::none), 1000, true, true},
        CutDownload{"NoLengthAnywhereIsNotConfirmed", framed(Framing::none), std::nullopt, true, false},
        CutDownload{"ChunkedCut", framed(Framing::chunked, 400), 1000, false, false},
        CutDownload{"ChunkedCutWithoutSize", framed(Framing::chunked, 400), std::nullopt, false, false},
        CutDownload{"ChunkedComplete", framed(Framing::chunked), 1000, true, true},
        CutDownload{"ChunkedCompleteWithoutSizeInTheTree", framed(Framing::chunked), std::nullopt, true, true},
        CutDownload{"ChunkedCompleteButOtherThanTheTreesSize", framed(Framing::chunked), 100, true, true},
        CutDownload{"SilentAfterHeaders", stalled(), 1000, false, false},
        // The bytes are not the file's: nothing was asked in an encoding.
        CutDownload{"EncodedBody", encoded("gzip"), 1000, false, false},
        CutDownload{"NotFound", failing(404), 1000, false, false},
        CutDownload{"RedirectIsNotFollowed", failing(302), 1000, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// With no Content-Length, progress still reports the bytes received but has no total to report.
TEST_F(WifiSyncTest, AnAnswerWithoutLengthReportsZeroExpected)
{
    phone.addFile("patients/A/a.txt", "abc");
    phone.useTreeOfFiles();
    TransferAnswer unframed = framed(Framing::none);
    unframed.body = "abc";
    phone.script("GET", "/api/download", unframed);
    connectToPhone();

    // Deletion is on, and the three unframed bytes are still confirmed once.
    EXPECT_TRUE(sync(true).success);

    ASSERT_FALSE(fileProgress.empty());
    for (const FileProgress &step : fileProgress)
        EXPECT_EQ(step.expected, 0);
    EXPECT_EQ(fileProgress.back().received, 3);
    EXPECT_EQ(confirms().size(), 1u);
}

// The tree gives no size, so only the answer can prove an empty file whole.
TEST_F(WifiSyncTest, AnEmptyFileIsConfirmedWhenItsAnswerMarksItsEnd)
{
    // A tree without sizes cannot prove an empty file whole, so only the framing of the answer
    // decides.
    const struct {
        const char *path;
        Framing framing;
        bool confirmed;
    } cases[] = {
        {"patients/A/length.txt", Framing::length, true},  // "Content-Length: 0"
        {"patients/A/chunked.txt", Framing::chunked, true}, // the last chunk alone
        {"patients/A/unmarked.txt", Framing::none, false},  // ended by the connection
    };
    // The tree entries carry no "size".
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const auto &c : cases) {
        phone.addFile(c.path, "");
        files.push_back({{"path", c.path}});
        // Each path gets its own framing and an empty body.
        TransferAnswer answer = framed(c.framing);
        answer.contentType = "application/octet-stream";
        phone.script("GET", "/api/download", answer, 0, c.path);
    }
    phone.setTree(nlohmann::ordered_json{{"tree", {{"path", "patients/A"}, {"files", files}}}}.dump());
    connectToPhone();

    const SyncResult result = sync(true);

    EXPECT_TRUE(result.success);
    // All three count as downloaded, including the unmarked one that is not confirmed.
    EXPECT_EQ(result.downloadedFiles, 3);
    const QString folder = local(QStringLiteral("A-%1").arg(LocalSyncPath::fallbackId(QStringLiteral("A"))));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // The local file takes the last segment of the remote path, in the fallback-id folder for
        // "A".
        const QFileInfo written(folder + QLatin1Char('/') + QString::fromUtf8(c.path).section(QLatin1Char('/'), -1));
        EXPECT_TRUE(written.isFile());
        EXPECT_EQ(written.size(), 0);
        // Only the files whose answer marked their end are confirmed and so removed from the
        // phone.
        EXPECT_EQ(phone.hasFile(c.path), !c.confirmed);
    }
}

// One malformed tree, the exact error it produces, and how far the sync got before that error.
struct BadTree {
    const char *name;
    const char *tree;
    const char *error;
    // What the phone logged before the sync stopped, as "download" and "confirm" entries.
    Strings transfers;  // what was sent before the sync stopped
    // The downloaded count the result reports when the sync stops.
    int downloaded;
};

void PrintTo(const BadTree &c, std::ostream *out)
{
    *out << c.name;
}

class BadTrees : public WifiSyncTest, public ::testing::WithParamInterface<BadTree> {};

TEST_P(BadTrees, StopTheSyncWhereTheEntryIsMet)
{
    const BadTree &c = GetParam();
    // The phone holds three files so that any download of an entry read after the bad one would
    // show up in the log.
    for (const char *path : {"patients/A/a", "patients/A/b", "patients/A/c"})
        phone.addFile(path, "x");
    phone.setTree(c.tree);
    connectToPhone();

    const SyncResult result = sync(true);

    // A bad tree fails the whole sync, and the status repeats the error text after "Sync failed:
    // ".
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.error, QString::fromUtf8(c.error));
    EXPECT_EQ(statuses.last(), QStringLiteral("Sync failed: ") + QString::fromUtf8(c.error));
    EXPECT_EQ(transferLog(), c.transfers);
    EXPECT_EQ(result.downloadedFiles, c.downloaded);
}

// Structural faults stop the sync before any transfer. A file without a path stops it after the
// file before that one has been downloaded and confirmed. In the size rows, the stop comes after
// a's own download and confirmation, with one file downloaded.
INSTANTIATE_TEST_SUITE_P(
    Sync, BadTrees,
    ::testing::Values(
        BadTree{"FileEntryNotAnObject", R"({"tree":{"path":"patients/A","files":[{"path":"patients/A/a"},"patients/A/b"]}})",
                "Exception: A file in the tree is not an object", {}, 0},
        BadTree{"SubfolderEntryNotAnObject",
                R"({"tree":{"path":"patients","files":[{"path":"patients/A/a"}],"subfolders":[5]}})",
                "Exception: A folder in the tree is not an object", {}, 0},
        BadTree{"FilesNotAList", R"({"tree":{"path":"patients","subfolders":[{"path":"patients/A","files":5}]}})",
                "Exception: \"files\" is not a list", {}, 0},
        BadTree{"FolderPathNotText", R"({"tree":{"path":7,"files":[{"path":"patients/A/a"}]}})",
                "Exception: A folder in the tree has a \"path\" that is not text", {}, 0},
        BadTree{"FileWithoutPath",
                R"({"tree":{"path":"patients/A","files":[{"path":"patients/A/a"},{"size":1},{"path":"patients/A/c"}]}})",
                "Exception: A file in the tree has no text \"path\"",
                {"download patients/A/a", "confirm patients/A/a"}, 1},
        BadTree{"SizeNotAnInteger",
                R"({"tree":{"path":"patients/A","files":[{"path":"patients/A/a","size":"1"},{"path":"patients/A/b"}]}})",
                "Exception: The size of patients/A/a is not an integer",
                {"download patients/A/a", "confirm patients/A/a"}, 1},
        BadTree{"SizeAFraction",
                R"({"tree":{"path":"patients/A","files":[{"path":"patients/A/a","size":1.5},{"path":"patients/A/b"}]}})",
                "Exception: The size of patients/A/a is not an integer",
                {"download patients/A/a", "confirm patients/A/a"}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WifiSyncTest, TwoFilesOnOneLocalPath)
{
    // Both land on <dest>/C-1/x.txt.
    const char *tree = R"({"tree":{"path":"","files":[{"path":"patients/C/x.txt","patientId":1},
                                                      {"path":"other/C/x.txt","patientId":1}]}})";
    // The tree root has an empty path, and both files share the folder name C and patient id 1.
    phone.setTree(tree);
    phone.addFile("patients/C/x.txt", "first");
    phone.addFile("other/C/x.txt", "second");
    connectToPhone();

    // Without deletion the later replaces the earlier; the phone keeps both.
    const SyncResult kept = sync(false);
    EXPECT_EQ(kept.downloadedFiles, 2);
    EXPECT_EQ(readLocalFile(local(QStringLiteral("C-1/x.txt"))), QByteArray("second"));

    // Into a folder without the file, with deletion: the later one is not
    // fetched, so it stays on the phone and the earlier copy, whose
    // original is gone, stays here.
    ASSERT_TRUE(QFile::remove(local(QStringLiteral("C-1/x.txt"))));
    // With deletion, the second file is refused because its local name already holds a file
    // written in this sync; only the first is confirmed.
    const SyncResult deleted = sync(true);
    EXPECT_EQ(deleted.downloadedFiles, 1);
    EXPECT_EQ(deleted.failedPaths, QStringList({QStringLiteral("other/C/x.txt")}));
    EXPECT_EQ(readLocalFile(local(QStringLiteral("C-1/x.txt"))), QByteArray("first"));
    EXPECT_EQ(phone.files(), Strings({"other/C/x.txt"}));
    EXPECT_EQ(confirms().size(), 1u);

    // The next sync with deletion meets the later file alone. The local
    // copy is all that is left of the earlier one: it stays, and so does
    // the later file on the phone.
    phone.setTree(R"({"tree":{"path":"","files":[{"path":"other/C/x.txt","patientId":1}]}})");
    // The file already on disk holds other bytes, so the later file is refused with the message
    // checked below.
    LogCapture log;
    const SyncResult again = sync(true);
    EXPECT_FALSE(again.error);
    EXPECT_EQ(again.downloadedFiles, 0);
    EXPECT_EQ(again.failedPaths, QStringList({QStringLiteral("other/C/x.txt")}));
    EXPECT_EQ(readLocalFile(local(QStringLiteral("C-1/x.txt"))), QByteArray("first"));
    EXPECT_EQ(phone.files(), Strings({"other/C/x.txt"}));
    EXPECT_EQ(confirms().size(), 1u);
    // The log names the local path, and the sync gives no error for this refusal.
    EXPECT_EQ(log.linesContaining(QStringLiteral("❌ Download failed: other/C/x.txt - Exception: Cannot write %1: a file of "
                                                 "that name with other bytes is there and stays as it is")
                                      .arg(local(QStringLiteral("C-1/x.txt"))))
                  .size(),
              1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

// With deletion on, a file whose local name already holds a file this sync
// wrote is refused before its download goes out: at its own turn, and when
// it is the next file to fetch while another one is on its way.
struct LandsOnAWrittenFile {
    // Row name, which also becomes the test name.
    const char *name;
    // The order in which the files appear in the tree.
    Strings tree; // "other/C/x.txt" lands where "patients/C/x.txt" did
};

void PrintTo(const LandsOnAWrittenFile &c, std::ostream *out)
{
    *out << c.name;
}

class LandsOnAWrittenFiles : public WifiSyncTest, public ::testing::WithParamInterface<LandsOnAWrittenFile> {};

TEST_P(LandsOnAWrittenFiles, IsNeverAskedFor)
{
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const std::string &path : GetParam().tree) {
        // Each file's content is its own path, so the two x.txt files have different bytes.
        phone.addFile(path, path);
        files.push_back({{"path", path}, {"patientId", 1}});
    }
    phone.setTree(nlohmann::ordered_json{{"tree", {{"path", ""}, {"files", files}}}}.dump());
    connectToPhone();

    const SyncResult result = sync(true);

    EXPECT_FALSE(result.error);
    // x.txt and y.txt are downloaded; other/C/x.txt fails without ever being requested.
    EXPECT_EQ(result.downloadedFiles, 2);
    EXPECT_EQ(result.failedPaths, QStringList({QStringLiteral("other/C/x.txt")}));
    for (const TransferRequest &download : downloads())
        EXPECT_NE(download.remotePath(), "other/C/x.txt");
    // Both fetched files are confirmed, and only the refused one stays on the phone.
    EXPECT_EQ(confirms().size(), 2u);
    EXPECT_EQ(phone.files(), Strings({"other/C/x.txt"}));
    // The local copy is still the first file's bytes.
    EXPECT_EQ(readLocalFile(local(QStringLiteral("C-1/x.txt"))), QByteArray("patients/C/x.txt"));
}

// The rows differ only in where other/C/x.txt sits in the tree: right after x.txt, or after y.txt,
// whose download is on its way.
INSTANTIATE_TEST_SUITE_P(
    Sync, LandsOnAWrittenFiles,
    ::testing::Values(LandsOnAWrittenFile{"RightAfterIt", {"patients/C/x.txt", "other/C/x.txt", "patients/C/y.txt"}},
                      LandsOnAWrittenFile{"FetchedBehindAnotherFile",
                                          {"patients/C/x.txt", "patients/C/y.txt", "other/C/x.txt"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A disk that folds case (FAT, exFAT, many shares) takes X.pdf and x.pdf for
// one file; a second name of the first file stands in for that here.
TEST_F(WifiSyncTest, TwoNamesOfOneFileOnTheDisk)
{
    LogCapture log;
    phone.addFile("patients/A/X.pdf", "first");
    phone.addFile("patients/A/x.pdf", "second");
    phone.useTreeOfFiles({{"A", 1}});
    // The second file's answer waits until its local name is the first file.
    TransferAnswer held;
    held.holdBeforeAnswer = true;
    held.asThePhone = true;
    // The held script applies only to the lower-case path; X.pdf is answered normally.
    phone.script("GET", "/api/download", held, 0, "patients/A/x.pdf");
    connectToPhone();
    const QString first = local(QStringLiteral("A-1/X.pdf"));
    const QString second = local(QStringLiteral("A-1/x.pdf"));

    QCoro::Task<SyncResult> running = client->syncToLocal(true, destination(), {QString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.heldCount() == 1; }, workTimeoutMs));
    // A POSIX hard link makes x.pdf a second name of X.pdf's file while x.pdf's download waits.
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    phone.releaseHeld();
    const SyncResult result = runTask(std::move(running));

    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.downloadedFiles, 1);
    EXPECT_EQ(result.failedPaths, QStringList({QStringLiteral("patients/A/x.pdf")}));
    // x.pdf's download went out before the clash was known, and it is never confirmed.
    EXPECT_EQ(transferLog(), (Strings{"download patients/A/X.pdf", "confirm patients/A/X.pdf", "download patients/A/x.pdf"}));
    EXPECT_EQ(phone.files(), Strings({"patients/A/x.pdf"}));
    EXPECT_EQ(readLocalFile(first), QByteArray("first"));
    // Both names still read the first file's bytes, so nothing was written through the second
    // name.
    EXPECT_EQ(readLocalFile(second), QByteArray("first"));
    EXPECT_EQ(writtenFiles(), QStringList({"A-1", "A-1/X.pdf", "A-1/x.pdf"}));
    // The refusal is logged once, naming the second local path.
    EXPECT_EQ(log.linesContaining(QStringLiteral("%1 was already written in this sync").arg(second)).size(), 1);
}

// A sync whose first download is held at the phone while the test acts.
class InterruptedSync : public WifiSyncTest {
protected:
    // Two files, with the first download held and answered with "a" as octet-stream once released.
    void SetUp() override
    {
        phone.addFile("patients/A/a.txt", "a");
        phone.addFile("patients/A/b.txt", "b");
        phone.useTreeOfFiles();
        TransferAnswer held;
        held.contentType = "application/octet-stream";
        held.body = "a";
        held.holdBeforeAnswer = true;
        phone.script("GET", "/api/download", held, 1);
        connectToPhone();
    }

    // Starts the sync, runs `act` once the first download waits, then lets
    // it go on.
    SyncResult syncInterruptedBy(const std::function<void()> &act, bool deleteAfterSync = true)
    {
        QCoro::Task<SyncResult> running = client->syncToLocal(deleteAfterSync, destination(), {QString()});
        EXPECT_TRUE(QTest::qWaitFor([&] { return phone.heldCount() == 1; }, 5000));
        act();
        phone.releaseHeld();
        return runTask(std::move(running));
    }
};

TEST_F(InterruptedSync, ADisconnectLetsTheCurrentFileFinishUnconfirmed)
{
    // The disconnect comes while a.txt's answer is held.
    const SyncResult result = syncInterruptedBy([&] { client->disconnect(); });

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.error, QStringLiteral("Exception: Not connected"));
    // The current file still finishes and is counted, but it is not confirmed, and b.txt is never
    // requested.
    EXPECT_EQ(result.downloadedFiles, 1);
    EXPECT_EQ(result.totalFiles, 2);
    EXPECT_EQ(statuses.last(), QStringLiteral("Sync failed: Exception: Not connected"));
    EXPECT_EQ(transferLog(), Strings({"download patients/A/a.txt"}));
    // No confirmation was sent, so the phone keeps both files.
    EXPECT_EQ(phone.files().size(), 2u);
}

// The next file's download is already queued behind the current one.
TEST_F(InterruptedSync, ADisconnectStopsASyncWithoutDeletionBeforeTheNextFile)
{
    // The same disconnect in a sync without deletion.
    const SyncResult result = syncInterruptedBy([&] { client->disconnect(); }, false);

    EXPECT_EQ(result.error, QStringLiteral("Exception: Not connected"));
    EXPECT_EQ(result.downloadedFiles, 1);
    EXPECT_EQ(transferLog(), Strings({"download patients/A/a.txt"}));
    // Only one .txt file was written locally.
    EXPECT_EQ(writtenFiles().filter(QStringLiteral(".txt")).size(), 1);
}

TEST_F(InterruptedSync, AConnectToAnotherPhoneStopsItBeforeTheNextFile)
{
    // A second fake phone on another loopback address with the same port.
    FakeTransferServer other("127.0.0.2", phone.port());
    other.addFile("patients/A/b.txt", "the other phone's b");
    other.start();

    // Connects the client to the other phone while a.txt's answer is held.
    const SyncResult result = syncInterruptedBy([&] { EXPECT_TRUE(runTask(client->connect(other.hostText()))); });

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.error, QStringLiteral("Exception: The connection to the phone changed during the sync"));
    EXPECT_EQ(result.downloadedFiles, 1);
    // Nothing of the sync went to the other phone, and the first phone was
    // not told to delete a file once the connection had moved on.
    ASSERT_EQ(other.requests().size(), 1u);
    // The other phone saw only the handshake of the new connection.
    EXPECT_EQ(other.requests()[0].path, "/api/handshake");
    EXPECT_EQ(transferLog(), Strings({"download patients/A/a.txt"}));
    // The client stays connected to the other phone after the sync fails.
    EXPECT_TRUE(client->isConnected());
}

TEST_F(InterruptedSync, AConnectToTheSamePhoneLetsItGoOn)
{
    // Reconnecting to the same phone keeps the sync running, and every file is downloaded and
    // confirmed.
    const SyncResult result = syncInterruptedBy([&] { EXPECT_TRUE(runTask(client->connect(phone.hostText()))); });

    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.downloadedFiles, 2);
    EXPECT_EQ(transferLog(), Strings({"download patients/A/a.txt", "confirm patients/A/a.txt", "download patients/A/b.txt",
                                      "confirm patients/A/b.txt"}));
    EXPECT_TRUE(phone.files().empty());
}

TEST_F(InterruptedSync, AFolderSwappedForALinkOutWhileTheFileIsOnItsWayTakesNothing)
{
    const QString outside = parent.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    // The folder where both files land, created before the sync so it can be swapped.
    const QString folder = local(QStringLiteral("A-%1").arg(LocalSyncPath::fallbackId(QStringLiteral("A"))));
    QDir().mkpath(folder);

    // While a.txt's answer is held, the real folder is removed and replaced by a link to the
    // outside folder.
    const SyncResult result = syncInterruptedBy([&] {
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QFile::link(outside, folder));
    });

    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.downloadedFiles, 0);
    // Both files are refused and nothing is written outside the destination.
    EXPECT_EQ(result.failedPaths, QStringList({QStringLiteral("patients/A/a.txt"), QStringLiteral("patients/A/b.txt")}));
    EXPECT_TRUE(entriesBelow(outside).isEmpty()) << entriesBelow(outside).join(' ').toStdString();
    // Neither file is confirmed, so both stay on the phone.
    EXPECT_TRUE(confirms().empty());
    EXPECT_EQ(phone.files().size(), 2u);
}

TEST_F(InterruptedSync, TheClientOutlivesItsOwnerDuringASync)
{
    QCoro::Task<SyncResult> running = client->syncToLocal(true, destination(), {QString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.heldCount() == 1; }, 5000));
    client->disconnect();
    // The client is destroyed while its sync task is still suspended on the held download.
    client.reset();
    phone.releaseHeld();

    // The task still runs to its end and reports the disconnect.
    const SyncResult result = runTask(std::move(running));

    EXPECT_EQ(result.error, QStringLiteral("Exception: Not connected"));
    EXPECT_EQ(result.downloadedFiles, 1);
}

} // namespace
