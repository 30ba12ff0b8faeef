/*
 * Tests creating, recolouring, renaming and deleting sub-folders of doctor 42's patient folder on
 * both backends, plus cloud-only cases for renames that partly fail or map to one index key. On
 * the cloud a folder is a one-byte marker object with colour and date metadata plus a database
 * index record keyed by StorageLayout::_safeKey. On the device it is a directory holding a .keep
 * file and a .meta.json. putScans and expectFolderColour build and check that shape so each test
 * states only what differs, and the fake servers' recorded requests show what was sent.
 */
#include "transfers/transfers_fixture.h"

#include "controller/storage_layout.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using json = nlohmann::ordered_json;

// The folder date and the text every backend is expected to store for it: local time to the
// millisecond, with no zone.
const QDateTime folderDate(QDate(2024, 3, 5), QTime(0, 0));
const QString dateText = QStringLiteral("2024-03-05T00:00:00.000");

// Returns a null json when the file cannot be opened and a discarded value when parsing fails,
// since exceptions are turned off; either makes later comparisons fail instead of throwing.
json readJson(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return json();
    const QByteArray text = in.readAll();
    return json::parse(text.constBegin(), text.constEnd(), nullptr, false);
}

// Keys come out in stored order; with ordered_json that is the order they were written or parsed
// in, so comparing these lists checks order too.
std::vector<std::string> keysOf(const json &object)
{
    std::vector<std::string> keys;
    for (const auto &entry : object.items())
        keys.push_back(entry.key());
    return keys;
}

// Parses the body of the last recorded request: null when there is none, a discarded value when
// the body is not JSON.
json lastBody(const std::vector<RecordedRequest> &requests)
{
    if (requests.empty())
        return json();
    return json::parse(requests.back().body, nullptr, false);
}

class SubFolderTest : public BackendTest {
protected:
    // A sub-folder as createFolder leaves it, with two documents.
    void putScans(const QString &colour = QStringLiteral("#4986e7"))
    {
        // Made through the engine so the marker, metadata and index record exist as createFolder
        // leaves them; the documents are then put straight into the backend.
        runTask(drive->createFolder(folderDate, QStringLiteral("42/Anna"), colour, QStringLiteral("Scans")));
        put(backend(), QStringLiteral("42/Anna/Scans/report.pdf"), "%PDF-1.4", "application/pdf",
            {{"originalName", "report.pdf"}, {"uploadedAt", "2024-03-05T14:07:09.120"}});
        // Ten MiB plus one byte (10,485,761); the rename test checks that this size arrives whole.
        put(backend(), QStringLiteral("42/Anna/Scans/big.tiff"), QByteArray(10 * 1024 * 1024 + 1, 'x'), "image/tiff");
    }

    void expectFolderColour(const QString &folder, const std::string &colour)
    {
        if (onCloud()) {
            // The marker path comes from StorageLayout, so this check follows wherever the layout
            // places it.
            const auto marker = storage.object(StorageLayout::markerPath(folder).toStdString());
            ASSERT_TRUE(marker);
            EXPECT_EQ(marker->bytes, std::string(1, '\0'));
            EXPECT_EQ(marker->contentType, "text/plain");
            // Metadata is compared whole and in order, so an extra or reordered entry fails the
            // check.
            const FakeStorageServer::Metadata expected{{"folderColor", colour}, {"modifiedTime", dateText.toStdString()}};
            EXPECT_EQ(marker->metadata, expected);
            // The index key comes from _safeKey; for 42/Anna/Scans the other tests expect
            // 42_Anna_Scans.
            const json record = database.value("folders/" + StorageLayout::_safeKey(folder).toStdString());
            EXPECT_EQ(record.value("folderColor", ""), colour);
            EXPECT_EQ(record.value("path", ""), folder.toStdString());
        } else {
            const QString directory = localPath(folder);
            EXPECT_TRUE(QFileInfo::exists(directory + QStringLiteral("/.keep")));
            const json meta = readJson(directory + QStringLiteral("/.meta.json"));
            // The meta file must hold exactly these three keys, in this order.
            EXPECT_EQ(keysOf(meta), (std::vector<std::string>{"folderColor", "modifiedTime", "updatedAt"}));
            EXPECT_EQ(meta.value("folderColor", ""), colour);
            EXPECT_EQ(meta.value("modifiedTime", ""), dateText.toStdString());
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, SubFolderTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

TEST_P(SubFolderTest, CreateWritesMarkerMetadataAndIndexThenReloads)
{
    // Puts the drive on Anna's folder so that the reload after creation can be checked through
    // folderList.
    drive->updateFolderFiles(QStringLiteral("42/Anna"), QStringLiteral("Anna"));

    // The parent is given with leading and trailing slashes, yet the folder is expected at
    // 42/Anna/Scans.
    runTask(drive->createFolder(folderDate, QStringLiteral("/42/Anna/"), QStringLiteral("#4986e7"), QStringLiteral("Scans")));

    expectFolderColour(QStringLiteral("42/Anna/Scans"), "#4986e7");
    if (onCloud()) {
        // The record as it went over the wire: server timestamps, not client times.
        const json sent = lastBody(requestsOf(database, "PUT", "/folders/"));
        // Both time fields must be this placeholder object; only date carries the client's text.
        const json timestamp = {{".sv", "timestamp"}};
        // ordered_json compares objects key by key in order, so the record must be sent with its
        // fields in exactly this order.
        const json expected = {{"path", "42/Anna/Scans"}, {"name", "Scans"},       {"parent", "42/Anna"},
                               {"folderColor", "#4986e7"}, {"date", dateText.toStdString()},
                               {"modifiedTime", timestamp}, {"updatedAt", timestamp}};
        EXPECT_EQ(sent, expected);
        // The first PUT goes to the record's own key file, with the path's slashes turned into
        // underscores.
        EXPECT_EQ(requestsOf(database, "PUT").front().path, "/folders/42_Anna_Scans.json");
    }
    ASSERT_TRUE(drive->folderList());
    // The list holds the sub-folder's display name and its full path.
    EXPECT_EQ(*drive->folderList(), (QList<StorageFolder>{{QStringLiteral("Scans"), QStringLiteral("42/Anna/Scans")}}));
    EXPECT_FALSE(drive->isLoading());
}

TEST_P(SubFolderTest, RecolourKeepsTheContentsInPlace)
{
    putScans();

    // Same name with a new colour: the folder is updated in place, not moved.
    runTask(drive->updateFolder(folderDate, QStringLiteral("42/Anna/Scans"), QStringLiteral("#ff0000"), QStringLiteral("Scans")));

    expectFolderColour(QStringLiteral("42/Anna/Scans"), "#ff0000");
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/report.pdf")), QByteArray("%PDF-1.4"));
    if (onCloud()) {
        const json record = database.value("folders/42_Anna_Scans");
        EXPECT_EQ(record.value("parent", ""), "42/Anna");
        // Exactly one PATCH reaches the existing index record.
        EXPECT_TRUE(requestsOf(database, "PATCH", "/folders/42_Anna_Scans").size() == 1);
    }
}

TEST_P(SubFolderTest, RenameMovesEverythingAndTheIndexRecordInOneUpdate)
{
    putScans();
    // Kept so the moved copy's metadata can be compared with the original.
    const auto reportBefore = storage.object("42/Anna/Scans/report.pdf");

    runTask(drive->updateFolder(folderDate, QStringLiteral("42/Anna/Scans"), QStringLiteral("#ff0000"), QStringLiteral("X-rays")));

    expectFolderColour(QStringLiteral("42/Anna/X-rays"), "#ff0000");
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/X-rays/report.pdf")), QByteArray("%PDF-1.4"));
    // The large file must arrive at full size.
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/X-rays/big.tiff"))->size(), 10 * 1024 * 1024 + 1);
    EXPECT_FALSE(bytesAt(backend(), QStringLiteral("42/Anna/Scans/report.pdf")));
    EXPECT_FALSE(bytesAt(backend(), QStringLiteral("42/Anna/Scans/.keep")));
    if (onCloud()) {
        const auto report = storage.object("42/Anna/X-rays/report.pdf");
        EXPECT_EQ(report->contentType, "application/pdf");
        EXPECT_EQ(report->metadata, reportBefore->metadata);
        // Both index changes travel in one PATCH to the database root.
        const auto rootUpdates = requestsOf(database, "PATCH", "/.json");
        ASSERT_EQ(rootUpdates.size(), 1u);
        const json sent = json::parse(rootUpdates.front().body);
        // The new key is sent first, the old key second.
        EXPECT_EQ(keysOf(sent), (std::vector<std::string>{"folders/42_Anna_X-rays", "folders/42_Anna_Scans"}));
        // Keys checked before they are read: a missing one must fail the
        // test, not abort the executable.
        ASSERT_TRUE(sent.contains("folders/42_Anna_Scans") && sent.contains("folders/42_Anna_X-rays"));
        // A null value at the old key removes that record, as the database check below confirms.
        EXPECT_TRUE(sent.at("folders/42_Anna_Scans").is_null());
        EXPECT_EQ(sent.at("folders/42_Anna_X-rays").value("parent", ""), "42/Anna");
        EXPECT_TRUE(database.value("folders/42_Anna_Scans").is_null());
    } else {
        EXPECT_FALSE(QFileInfo::exists(localPath(QStringLiteral("42/Anna/Scans"))));
    }
}

// The refusal names the folders as the doctor knows them, as a file
// rename onto a taken name does.
TEST_P(SubFolderTest, RenameOntoAnotherFolderIsRefusedAndBothStay)
{
    putScans();
    runTask(drive->createFolder(folderDate, QStringLiteral("42/Anna"), QStringLiteral("#00ff00"), QStringLiteral("Lab")));
    put(backend(), QStringLiteral("42/Anna/Lab/report.pdf"), "lab report");

    // The message names the parent by its last segment, Anna, not by its full path.
    EXPECT_EQ(failureOf(drive->updateFolder(folderDate, QStringLiteral("42/Anna/Scans"), QStringLiteral("#ff0000"),
                                            QStringLiteral("Lab"))),
              QStringLiteral("Exception: \"Lab\" already exists in \"Anna\""));

    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Lab/report.pdf")), QByteArray("lab report"));
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/report.pdf")), QByteArray("%PDF-1.4"));
    expectFolderColour(QStringLiteral("42/Anna/Lab"), "#00ff00");
    EXPECT_FALSE(drive->isLoading());
}

TEST_P(SubFolderTest, RefusedNamesAndPathsWriteNothing)
{
    putScans();
    storage.clearRequests();
    database.clearRequests();
    // Empty, the parent reference, a slash, a backslash with .., and a control character.
    const QStringList badNames{QString(), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("..\\x"),
                               QStringLiteral("tab\there")};
    for (const QString &name : badNames) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(failureOf(drive->updateFolder(folderDate, QStringLiteral("42/Anna/Scans"), QStringLiteral("#ff0000"), name))
                         .isEmpty());
        EXPECT_FALSE(failureOf(drive->createFolder(folderDate, QStringLiteral("42/Anna"), QStringLiteral("#ff0000"), name))
                         .isEmpty());
    }
    // A path without a parent, another doctor's folder, the doctor's root.
    for (const QString &path : {QStringLiteral("Scans"), QStringLiteral("7/Anna/Scans"), QStringLiteral("42")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(failureOf(drive->updateFolder(folderDate, path, QStringLiteral("#ff0000"), QStringLiteral("New")))
                         .isEmpty());
        EXPECT_FALSE(failureOf(drive->deleteFolder(path)).isEmpty());
    }

    // Every refusal must come before any request to either server, and the existing folder stays
    // as it was.
    EXPECT_EQ(storage.requestCount(), 0u);
    EXPECT_EQ(database.requestCount(), 0u);
    EXPECT_EQ(bytesAt(backend(), QStringLiteral("42/Anna/Scans/report.pdf")), QByteArray("%PDF-1.4"));
    EXPECT_FALSE(drive->isLoading());
}

TEST_P(SubFolderTest, DeleteRemovesTheTreeAndItsIndexRecordThenReloads)
{
    putScans();
    runTask(drive->createFolder(folderDate, QStringLiteral("42/Anna"), QStringLiteral("#00ff00"), QStringLiteral("Lab")));
    // Moves the drive to Anna's folder before the delete so the reload can be checked through
    // folderList.
    drive->updatePage(11, QStringLiteral("42/Anna"), QStringLiteral("Anna"));

    runTask(drive->deleteFolder(QStringLiteral("42/Anna/Scans")));

    EXPECT_FALSE(bytesAt(backend(), QStringLiteral("42/Anna/Scans/report.pdf")));
    EXPECT_FALSE(bytesAt(backend(), QStringLiteral("42/Anna/Scans/.keep")));
    if (onCloud()) {
        // The sibling Lab folder and its index record must survive the delete.
        EXPECT_TRUE(storage.tree().count("42/Anna/Lab/.keep"));
        EXPECT_TRUE(database.value("folders/42_Anna_Scans").is_null());
        EXPECT_FALSE(database.value("folders/42_Anna_Lab").is_null());
    } else {
        EXPECT_FALSE(QFileInfo::exists(localPath(QStringLiteral("42/Anna/Scans"))));
    }
    // After the reload only Lab remains in the list.
    EXPECT_EQ(*drive->folderList(), (QList<StorageFolder>{{QStringLiteral("Lab"), QStringLiteral("42/Anna/Lab")}}));
    EXPECT_FALSE(drive->isLoading());
}

TEST(DeviceSubFolderTest, ACreatedFolderListsOnlyItsMetaFile)
{
    TransfersFixture fixture;
    fixture.useBackend(StorageBackend::device);
    runTask(fixture.drive->createFolder(folderDate, QStringLiteral("42/Anna"), QStringLiteral("#4986e7"), QStringLiteral("Scans")));

    // The listing shows .meta.json but not .keep, although both exist.
    runTask(fixture.drive->filesInFolderDesktop(QStringLiteral("42/Anna/Scans")));

    ASSERT_EQ(fixture.drive->fileList()->size(), 1);
    EXPECT_EQ(fixture.drive->fileList()->first().name, QStringLiteral(".meta.json"));
}

TEST(CloudSubFolderTest, AnIncompleteRenameKeepsTheOldFolder)
{
    TransfersFixture fixture;
    fixture.useBackend(StorageBackend::cloud);
    runTask(fixture.drive->createFolder(folderDate, QStringLiteral("42/Anna"), QStringLiteral("#4986e7"), QStringLiteral("Scans")));
    fixture.put(StorageBackend::cloud, QStringLiteral("42/Anna/Scans/report.pdf"), "%PDF");
    FakeFault fault;
    fault.method = "GET";
    fault.pathPattern = TransfersFixture::objectPattern("42/Anna/Scans/report.pdf");
    fault.status = 500;
    // Copying the document fails, so the rename must stop before the index record moves.
    fixture.storage.addFault(fault);

    EXPECT_FALSE(failureOf(fixture.drive->updateFolder(folderDate, QStringLiteral("42/Anna/Scans"), QStringLiteral("#ff0000"),
                                                       QStringLiteral("X-rays")))
                     .isEmpty());

    // Faults are cleared first so the checks below can read the object.
    fixture.storage.clearFaults();
    EXPECT_EQ(fixture.bytesAt(StorageBackend::cloud, QStringLiteral("42/Anna/Scans/report.pdf")), QByteArray("%PDF"));
    EXPECT_TRUE(fixture.storage.contains("42/Anna/Scans/.keep"));
    EXPECT_FALSE(fixture.database.value("folders/42_Anna_Scans").is_null());
    EXPECT_TRUE(fixture.database.value("folders/42_Anna_X-rays").is_null());
}

// Every document reached the new folder, but an old one could not be
// removed: the index follows the folder all the same.
TEST(CloudSubFolderTest, ARenameThatCarriedEveryDocumentMovesTheIndexRecord)
{
    TransfersFixture fixture;
    fixture.useBackend(StorageBackend::cloud);
    runTask(fixture.drive->createFolder(folderDate, QStringLiteral("42/Anna"), QStringLiteral("#4986e7"), QStringLiteral("Scans")));
    fixture.put(StorageBackend::cloud, QStringLiteral("42/Anna/Scans/report.pdf"), "%PDF");
    // Only the removal of the old copy fails; the copy to the new folder succeeds.
    fixture.storage.addFault({.method = "DELETE", .pathPattern = TransfersFixture::objectPattern("42/Anna/Scans/report.pdf"),
                              .status = 503});

    const FolderMoveOutcome outcome = runTask(fixture.drive->updateFolder(
        folderDate, QStringLiteral("42/Anna/Scans"), QStringLiteral("#ff0000"), QStringLiteral("X-rays")));

    // The outcome reports the one leftover and a warning naming the file, its folder and the
    // server's status, while the index still moves.
    EXPECT_EQ(outcome.leftovers.size(), 1);
    EXPECT_EQ(outcome.warning, QStringLiteral("The folder was moved to \"X-rays\", but 1 old file could not be "
                                              "removed: \"report.pdf\" in \"Scans\": the storage server answered 503"));
    EXPECT_EQ(fixture.bytesAt(StorageBackend::cloud, QStringLiteral("42/Anna/X-rays/report.pdf")), QByteArray("%PDF"));
    EXPECT_TRUE(fixture.database.value("folders/42_Anna_Scans").is_null());
    EXPECT_EQ(fixture.database.value("folders/42_Anna_X-rays").value("path", ""), "42/Anna/X-rays");
}

// "a.b" and "a_b" have one index key: the rename rewrites that record.
TEST(CloudSubFolderTest, ARenameBetweenNamesOfOneIndexKeyKeepsTheRecord)
{
    // In each pair both names map to one key; deleting the old key after writing the new one would
    // lose the record.
    for (const auto &[from, to] : {std::pair{"a.b", "a_b"}, std::pair{"X#1", "X_1"}}) {
        SCOPED_TRACE(from);
        TransfersFixture fixture;
        fixture.useBackend(StorageBackend::cloud);
        const QString parent = QStringLiteral("42/Anna");
        runTask(fixture.drive->createFolder(folderDate, parent, QStringLiteral("#4986e7"), QString::fromLatin1(from)));
        // The key is computed from the old name, and the same key must hold the renamed record
        // afterwards.
        const std::string key = "folders/" + StorageLayout::_safeKey(parent + QLatin1Char('/') + QString::fromLatin1(from)).toStdString();
        ASSERT_FALSE(fixture.database.value(key).is_null());

        runTask(fixture.drive->updateFolder(folderDate, parent + QLatin1Char('/') + QString::fromLatin1(from),
                                            QStringLiteral("#ff0000"), QString::fromLatin1(to)));

        const json record = fixture.database.value(key);
        ASSERT_TRUE(record.is_object());
        EXPECT_EQ(record.value("path", ""), "42/Anna/" + std::string(to));
        EXPECT_EQ(record.value("name", ""), to);
        EXPECT_EQ(record.value("folderColor", ""), "#ff0000");
        EXPECT_TRUE(fixture.storage.contains("42/Anna/" + std::string(to) + "/.keep"));
    }
}

} // namespace
