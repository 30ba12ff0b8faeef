/*
 * Exercises DriveProvider's record-folder operations, mostly on both the cloud and the device
 * backend through BackendTest: creating a record folder, writing record data into its marker or
 * metadata file, renaming by copy then delete, and deleting. Each test seeds documents with put or
 * putRecordTree, runs the coroutine with runTask, or with failureOf where a throw is expected, and
 * compares documents before and after. Faults come from the fake storage server on the cloud and
 * from Immutable, RenameFaults and CopyFaults on the device. The parameterised suites at the end
 * check that no document is lost when a cloud copy fails and how failed files are named in
 * messages.
 */
#include "drive/drive_fixture.h"

#include "controller/storage_layout.h"
#include "support/copy_faults.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"
#include "support/rename_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <optional>

namespace {

using json = nlohmann::ordered_json;

QByteArray readLocalFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which json::parse then refuses, so a missing file
    // fails the test instead of passing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The documents under `from`, as they must look under `to` after a move.
Documents movedTo(const Documents &documents, const QString &from, const QString &to)
{
    // Only the length of `from` is used, so every key must start with it: from "42/Anna" (7
    // characters) to "42/Bob" turns "42/Anna/Scans/.keep" into "42/Bob/Scans/.keep".
    Documents moved;
    for (const auto &[path, document] : documents)
        moved[to + path.mid(from.size())] = document;
    return moved;
}

std::string metadataValue(const FakeStorageServer::Metadata &metadata, const std::string &key)
{
    // The first pair with that name wins; an absent key and an empty value both give an empty
    // string.
    for (const auto &[name, value] : metadata) {
        if (name == key)
            return value;
    }
    return std::string();
}

// Every TEST_P of BackendTest runs once per backend, named by the backend's text from its
// sixteenth character on.
INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         [](const auto &info) { return storageBackendText(info.param).mid(15).toStdString(); });

TEST_P(BackendTest, CreatePatientsGivesTheRecordItsOwnFolder)
{
    // Blanks are trimmed and both separators become "_", so this record gets the single folder
    // A_B_C.
    runTask(drive->createPatients(QStringLiteral("42"), QStringLiteral(" A/B\\C ")));

    if (backend() == StorageBackend::cloud) {
        const auto marker = storage.object("42/A_B_C/.keep");
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->size, 0u);
        // The new cloud marker is empty and carries no record data yet; updatePatients adds it
        // later.
        EXPECT_TRUE(marker->metadata.empty());
    } else {
        EXPECT_TRUE(QFileInfo(appSupport.filePath(QStringLiteral("vandro/42/42/A_B_C"))).isDir());
        EXPECT_TRUE(QFileInfo::exists(appSupport.filePath(QStringLiteral("vandro/42/42/A_B_C/.keep"))));
    }
    // Nothing but the marker is stored on either backend.
    EXPECT_EQ(documents(backend()).size(), 1u);
}

TEST_P(BackendTest, CreatingAFolderThatExistsFailsAndKeepsItsRecord)
{
    putRecordTree(backend(), QStringLiteral("42/Anna"));
    const Documents before = documents(backend());

    // " Anna " names the same folder as "Anna".
    for (const QString &name : {QStringLiteral("Anna"), QStringLiteral(" Anna ")}) {
        // The refusal names the record already stored there, taken from its record data, not the
        // name typed.
        EXPECT_EQ(failureOf(drive->createPatients(QStringLiteral("42"), name)),
                  QStringLiteral("Exception: The record \"Anna-7\" already has the folder \"Anna\"; choose another name"));
    }
    EXPECT_EQ(documents(backend()), before);
}

// A save that failed after the folder was made (the server refused the
// record, or the network failed) leaves the bare marker behind.
TEST_P(BackendTest, ASaveCanBeRetriedAfterItFailedPastTheFolder)
{
    // This first create stands for the failed save: it leaves only the bare marker.
    runTask(drive->createPatients(QStringLiteral("42"), QStringLiteral("Anna")));

    // A folder with only a bare marker is not refused, so creating again succeeds.
    runTask(drive->createPatients(QStringLiteral("42"), QStringLiteral("Anna")));
    runTask(drive->updatePatients(QString(), QStringLiteral("42/Anna"), QStringLiteral("Anna-7")));

    // Expected values are read back from the store, so only the set of paths is checked here.
    Documents expected{{QStringLiteral("42/Anna/.keep"), documents(backend()).at(QStringLiteral("42/Anna/.keep"))}};
    if (backend() == StorageBackend::device)
        expected[QStringLiteral("42/Anna/.meta.json")] = documents(backend()).at(QStringLiteral("42/Anna/.meta.json"));
    EXPECT_EQ(documents(backend()), expected);
    // Saved now: the folder is that record's.
    EXPECT_EQ(failureOf(drive->createPatients(QStringLiteral("42"), QStringLiteral("Anna"))),
              QStringLiteral("Exception: The record \"Anna-7\" already has the folder \"Anna\"; choose another name"));
}

TEST_P(BackendTest, AFolderWithDocumentsButNoRecordDataIsNotTakenOver)
{
    // Either a file or a sub-folder marker beside a bare marker marks the folder as someone
    // else's, so create is refused.
    for (const QString &document : {QStringLiteral("42/Anna/data.csv"), QStringLiteral("42/Anna/Scans/.keep")}) {
        SCOPED_TRACE(document.toStdString());
        put(backend(), QStringLiteral("42/Anna/.keep"), QByteArray());
        put(backend(), document, "x");
        const Documents before = documents(backend());

        EXPECT_EQ(failureOf(drive->createPatients(QStringLiteral("42"), QStringLiteral("Anna"))),
                  QStringLiteral("Exception: The folder \"Anna\" already holds another record's documents; choose "
                                 "another name"));
        EXPECT_EQ(documents(backend()), before);
        // Clearing the folder lets the next document start from the same state.
        runTask(drive->deletePatients(QStringLiteral("42/Anna")));
    }
}

TEST_P(BackendTest, UpdatePatientsWritesTheRecordData)
{
    if (backend() == StorageBackend::device)
        put(backend(), QStringLiteral("42/Anna/.meta.json"), R"({"thumbnail":"x.jpg","disease":"old","n":1.0})");

    // A marker that does not exist yet is created first.
    runTask(drive->updatePatients(QStringLiteral("Asthma"), QStringLiteral("42/Anna"), QStringLiteral("Anna-7")));

    FakeStorageServer::Metadata record;
    std::vector<std::string> expectedKeys;
    if (backend() == StorageBackend::cloud) {
        const auto marker = storage.object("42/Anna/.keep");
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->size, 0u);
        record = marker->metadata;
        // Cloud metadata keys come out in the order they are written: name, disease, timestamp.
        expectedKeys = {"patient_name", "disease", "updated_at"};
    } else {
        EXPECT_TRUE(QFileInfo::exists(localPath(QStringLiteral("42/Anna/.keep"))));
        const json meta = json::parse(readLocalFile(localPath(QStringLiteral("42/Anna/.meta.json"))).toStdString());
        // Another writer's keys stay, in place and unchanged.
        EXPECT_EQ(meta.at("thumbnail"), "x.jpg");
        // The number is kept as the text 1.0, not reformatted.
        EXPECT_EQ(meta.at("n").dump(), "1.0");
        for (const auto &[key, value] : meta.items())
            record.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        // ordered_json keeps file order: existing keys stay in place, disease is overwritten
        // there, and the two new keys are appended.
        expectedKeys = {"thumbnail", "disease", "n", "patient_name", "updated_at"};
    }
    std::vector<std::string> keys;
    for (const auto &entry : record)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(metadataValue(record, "patient_name"), "Anna-7");
    EXPECT_EQ(metadataValue(record, "disease"), "Asthma");
    // The timestamp must parse as an ISO date with milliseconds.
    EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(metadataValue(record, "updated_at")), Qt::ISODateWithMs).isValid());
}

TEST_F(DriveTest, UnreadableMetaJsonEndsWithTheRecordKeysOnly)
{
    useBackend(StorageBackend::device);
    for (const QByteArray &content : {QByteArray("{not json"), QByteArray("[1,2]"), QByteArray("\xff\xfe")}) {
        // Each content is not a JSON object; the update replaces the whole file.
        put(StorageBackend::device, QStringLiteral("42/Anna/.meta.json"), content);
        runTask(drive->updatePatients(QString(), QStringLiteral("42/Anna"), QStringLiteral("Anna-7")));
        const json meta = json::parse(readLocalFile(localPath(QStringLiteral("42/Anna/.meta.json"))).toStdString());
        ASSERT_TRUE(meta.is_object());
        // Only the three record keys remain, patient name first.
        EXPECT_EQ(meta.size(), 3u) << content.toStdString();
        EXPECT_EQ(meta.begin().key(), "patient_name");
    }
}

TEST_P(BackendTest, RenameMovesEveryDocumentIntact)
{
    putRecordTree(backend(), QStringLiteral("42/Anna"), Size::withLargeScan);
    // A second record whose folder name starts with the same letters must be left alone by the
    // move.
    putRecordTree(backend(), QStringLiteral("42/Annabel"));
    const Documents anna = documents(backend(), QStringLiteral("42/Anna/"));
    const Documents annabel = documents(backend(), QStringLiteral("42/Annabel/"));

    runTask(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));

    EXPECT_TRUE(documents(backend(), QStringLiteral("42/Anna/")).empty());
    // Byte for byte, with the content type and custom metadata (the record
    // data in the 0-byte marker included).
    EXPECT_EQ(documents(backend(), QStringLiteral("42/Bob/")), movedTo(anna, QStringLiteral("42/Anna"), QStringLiteral("42/Bob")));
    // The trailing slash in the prefix keeps 42/Annabel's documents out of the 42/Anna set, so
    // this checks the sibling is untouched.
    EXPECT_EQ(documents(backend(), QStringLiteral("42/Annabel/")), annabel);
}

TEST_P(BackendTest, RenameOntoAnotherRecordsFolderIsRefused)
{
    putRecordTree(backend(), QStringLiteral("42/Anna"));
    // The target's marker carries a record of its own, so the rename is refused.
    put(backend(), QStringLiteral("42/Bob/.keep"), QByteArray(), "application/octet-stream", {{"patient_name", "Bob-8"}});
    const Documents before = documents(backend());

    EXPECT_EQ(failureOf(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna"))),
              QStringLiteral("Exception: The folder \"Bob\" already exists"));
    EXPECT_EQ(documents(backend()), before);
}

// Every document reached the new folder, but old ones could not be removed:
// the record goes on to its new name, and renaming again clears them.
TEST_P(BackendTest, ARenameThatCarriedEveryDocumentCompletesAndARetryRemovesWhatStayed)
{
    putRecordTree(backend(), QStringLiteral("42/Anna"));
    const Documents anna = documents(backend(), QStringLiteral("42/Anna/"));
    std::optional<Immutable> stuck;
    if (backend() == StorageBackend::cloud) {
        // The first DELETE of data.csv answers 503; the retry below gets through.
        storage.addFault({.method = "DELETE", .pathPattern = objectPattern("42/Anna/data.csv"), .nth = 1, .status = 503});
    } else {
        // The folder can be neither renamed nor emptied: it is copied, then stays.
        stuck.emplace(localPath(QStringLiteral("42/Anna")));
        // Where the platform cannot lock the folder, the device case is skipped.
        if (!stuck->isSet())
            GTEST_SKIP() << "folders cannot be made undeletable here";
    }
    // Captures log lines from here to find the warning below.
    LogCapture log;

    const FolderMoveOutcome first = runTask(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));

    EXPECT_EQ(documents(backend(), QStringLiteral("42/Bob/")), movedTo(anna, QStringLiteral("42/Anna"), QStringLiteral("42/Bob")));
    if (backend() == StorageBackend::cloud) {
        EXPECT_EQ(first.warning, QStringLiteral("The folder was moved to \"Bob\", but 1 old file could not be removed: "
                                                "\"data.csv\" in \"Anna\": the storage server answered 503"));
    } else {
        // What the folder holds directly stays, in no promised order; its
        // marker and metadata file stand for the folder itself.
        const QString reason = QStringLiteral("no permission to write there");
        const QList<FileFailure> stayed{{QStringLiteral("Anna"), QString(), reason},
                                        {QStringLiteral("Scans"), QStringLiteral("Anna"), reason},
                                        {QStringLiteral("data.csv"), QStringLiteral("Anna"), reason},
                                        {QStringLiteral("images"), QStringLiteral("Anna"), reason}};
        // Leftovers are compared by size and by looking up each expected item.
        EXPECT_EQ(first.leftovers.size(), stayed.size());
        for (const FileFailure &item : stayed)
            EXPECT_TRUE(first.leftovers.contains(item)) << item.file.toStdString();
        EXPECT_EQ(first.warning, QStringLiteral("The folder was moved to \"Bob\", but 4 old files could not be removed: ")
                                     + fileFailureText(first.leftovers));
    }
    // The same warning is logged under the drive category.
    EXPECT_TRUE(log.lines().contains(QStringLiteral("vandro.drive: ") + first.warning));

    // Lifting the device lock first lets the retry empty the old folder.
    stuck.reset();
    // The target now holds the same documents, so this rename goes ahead instead of being refused
    // as in the next test.
    const FolderMoveOutcome retry = runTask(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));

    EXPECT_TRUE(retry.leftovers.isEmpty());
    EXPECT_TRUE(retry.warning.isEmpty());
    EXPECT_TRUE(documents(backend(), QStringLiteral("42/Anna/")).empty());
    EXPECT_EQ(documents(backend(), QStringLiteral("42/Bob/")), movedTo(anna, QStringLiteral("42/Anna"), QStringLiteral("42/Bob")));
}

TEST_P(BackendTest, ARetryOntoAFolderWhoseCopyDiffersIsRefused)
{
    putRecordTree(backend(), QStringLiteral("42/Bob"));
    // The target holds a full record tree and the source only a CSV, so the target is not a copy
    // of the source and nothing may change.
    put(backend(), QStringLiteral("42/Anna/data.csv"), "name,age\nAnna,42\n");
    const Documents before = documents(backend());

    EXPECT_EQ(failureOf(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna"))),
              QStringLiteral("Exception: The folder \"Bob\" already exists"));
    EXPECT_EQ(documents(backend()), before);
}

TEST_F(DriveTest, ARenameWhoseNewMarkerCannotBeWrittenStillCompletes)
{
    useBackend(StorageBackend::cloud);
    put(StorageBackend::cloud, QStringLiteral("42/Anna/data.csv"), "name\nAnna\n");
    put(StorageBackend::cloud, QStringLiteral("42/Anna/Scans/report.pdf"), "%PDF");
    // Two copies, then the marker the old folder did not have.
    storage.addFault({.method = "POST", .nth = 3, .status = 503});

    // Both documents are copied and the old ones removed; only the marker write fails.
    const FolderMoveOutcome outcome = runTask(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));

    EXPECT_TRUE(outcome.leftovers.isEmpty());
    // That failure is reported as a warning about the details, not thrown.
    EXPECT_EQ(outcome.warning,
              QStringLiteral("The folder was moved to \"Bob\", but its details could not be saved: the storage server "
                             "answered 503"));
    EXPECT_TRUE(documents(StorageBackend::cloud, QStringLiteral("42/Anna/")).empty());
    // The new folder holds the two documents and no marker.
    EXPECT_EQ(documents(StorageBackend::cloud, QStringLiteral("42/Bob/")).size(), 2u);
}

TEST_P(BackendTest, RenameToTheSameFolderChangesNothing)
{
    putRecordTree(backend(), QStringLiteral("42/Anna"));
    const Documents before = documents(backend());
    const size_t requests = requestCount();

    runTask(drive->renamePatientFolder(true, QStringLiteral("42/Anna"), QStringLiteral("42/Anna")));

    EXPECT_EQ(documents(backend()), before);
    // When both paths are equal, no request is sent at all.
    EXPECT_EQ(requestCount(), requests);
}

TEST_P(BackendTest, RenameOfAMissingFolderCreatesTheNewOne)
{
    // With nothing under 42/Anna, the rename still makes 42/Bob with an empty marker and nothing
    // else.
    runTask(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));

    const Documents after = documents(backend());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.begin()->first, QStringLiteral("42/Bob/.keep"));
    EXPECT_TRUE(after.begin()->second.bytes.isEmpty());
}

TEST_P(BackendTest, RenameWithoutMoveOnlyDropsTheOldMarker)
{
    putRecordTree(backend(), QStringLiteral("42/Anna"));
    Documents expected = documents(backend());
    // Without a move only the old marker goes; every other document stays at its old path, and
    // 42/Bob gets a marker.
    expected.erase(QStringLiteral("42/Anna/.keep"));

    runTask(drive->renamePatientFolder(false, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));

    Documents after = documents(backend());
    ASSERT_EQ(after.count(QStringLiteral("42/Bob/.keep")), 1u);
    after.erase(QStringLiteral("42/Bob/.keep"));
    EXPECT_EQ(after, expected);
}

TEST_P(BackendTest, DeletePatientsRemovesOnlyThatFolder)
{
    putRecordTree(backend(), QStringLiteral("42/Anna"));
    putRecordTree(backend(), QStringLiteral("42/Annabel"));
    // Database entries that point at the record folder and at one below it.
    database.setValue("folders/42_Anna", json::parse(R"({"path":"42/Anna"})"));
    database.setValue("folders/42_Anna_Scans", json::parse(R"({"path":"42/Anna/Scans"})"));
    const Documents annabel = documents(backend(), QStringLiteral("42/Annabel/"));
    QList<bool> busy;
    // Records isLoading each time the drive signals a change.
    QObject::connect(drive.get(), &ChangeNotifier::changed, [&] { busy.append(drive->isLoading()); });

    runTask(drive->deletePatients(QStringLiteral("42/Anna")));

    EXPECT_TRUE(documents(backend(), QStringLiteral("42/Anna/")).empty());
    EXPECT_EQ(documents(backend(), QStringLiteral("42/Annabel/")), annabel);
    EXPECT_FALSE(QFileInfo::exists(localPath(QStringLiteral("42/Anna"))));
    if (backend() == StorageBackend::cloud) {
        // On the cloud the database entry for the folder is cleared as well.
        EXPECT_TRUE(database.value("folders/42_Anna").is_null());
    }
    // Busy at the start, idle at the end.
    ASSERT_GE(busy.size(), 2);
    EXPECT_TRUE(busy.first());
    EXPECT_FALSE(busy.last());
}

// A record stored by another client with an untrimmed title keeps its
// documents in the folder its id names exactly; every operation finds that
// folder and never the one the rule for typed names would give.
TEST_P(BackendTest, AStoredRecordKeepsAllItsDataInTheFolderItsIdNames)
{
    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("cell.jpg"));
    // A small file of image bytes to upload; its content is not checked.
    writeFile(picture, QByteArray("\xff\xd8\xff\xe0jpeg", 8));

    // Each title has a blank at one end, so its stored folder differs from the rule's; each pass
    // deletes what it made, leaving the store empty for the next.
    for (const QString &title : {QStringLiteral("Blood panel "), QStringLiteral(" Anna")}) {
        SCOPED_TRACE(title.toStdString());
        const QString folder = QStringLiteral("42/") + title;
        const QString byTheRule = StorageLayout::recordFolderPathOf(folder);
        // The test means something only if the rule gives another folder.
        ASSERT_NE(folder, byTheRule);
        put(backend(), folder + QStringLiteral("/.keep"), QByteArray());
        // Record data, a CSV, an image and a sub-folder marker all go into the stored folder.
        runTask(drive->updatePatients(QString(), folder, title + QStringLiteral("-7")));
        runTask(drive->uploadCSVToStorage(folder + QStringLiteral("/data.csv"), QStringLiteral("a,b\n")));
        ASSERT_TRUE(runTask(drive->uploadImageToStorage(folder + QStringLiteral("/images/img_1.jpg"), picture)));
        put(backend(), folder + QStringLiteral("/Scans/.keep"), QByteArray(1, '\0'), "text/plain");
        runTask(drive->folderInPatientsDesktop(folder));
        ASSERT_TRUE(drive->folderList());
        QStringList listed;
        for (const StorageFolder &sub : *drive->folderList())
            listed.append(sub.path);
        // Listing order is not checked, so the paths are sorted first.
        listed.sort();
        EXPECT_EQ(listed, QStringList({folder + QStringLiteral("/Scans"), folder + QStringLiteral("/images")}));
        EXPECT_EQ(runTask(drive->readCSVFromStorage(folder + QStringLiteral("/data.csv"))), QStringLiteral("a,b\n"));

        QStringList stored;
        for (const auto &[path, document] : documents(backend()))
            stored.append(path);
        QStringList wanted{folder + QStringLiteral("/.keep"), folder + QStringLiteral("/Scans/.keep"),
                           folder + QStringLiteral("/data.csv"), folder + QStringLiteral("/images/img_1.jpg")};
        if (backend() == StorageBackend::device)
            wanted.append(folder + QStringLiteral("/.meta.json"));
        wanted.sort();
        EXPECT_EQ(stored, wanted);
        // Nothing at all appears under the folder the rule would give.
        EXPECT_TRUE(documents(backend(), byTheRule + QLatin1Char('/')).empty());

        // A rename takes it from there to the folder of the new name.
        const QString renamed = StorageLayout::recordFolderPath(QStringLiteral("42"), title + QStringLiteral(" 2"));
        // The rename reads from the stored folder and writes to the folder recordFolderPath gives
        // the new title.
        runTask(drive->renamePatientFolder(true, renamed, folder));
        EXPECT_EQ(runTask(drive->readCSVFromStorage(renamed + QStringLiteral("/data.csv"))), QStringLiteral("a,b\n"));
        EXPECT_EQ(documents(backend(), renamed + QLatin1Char('/')).size(), size_t(wanted.size()));
        EXPECT_TRUE(documents(backend(), folder + QLatin1Char('/')).empty());
        runTask(drive->deletePatients(renamed));

        EXPECT_TRUE(documents(backend()).empty());
        // The device's doctor folder ends with no entries, hidden ones included.
        EXPECT_EQ(QDir(localPath(QStringLiteral("42"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

// Deleting a stored record takes its own folder and never the one its
// name would give by the rule, which may be another record's.
TEST_P(BackendTest, DeletingAStoredRecordLeavesTheFolderOfItsTrimmedName)
{
    putRecordTree(backend(), QStringLiteral("42/Anna"));
    const Documents anna = documents(backend(), QStringLiteral("42/Anna/"));
    // A second folder whose name differs only by a trailing blank.
    put(backend(), QStringLiteral("42/Anna /.keep"), QByteArray());
    put(backend(), QStringLiteral("42/Anna /data.csv"), QByteArray("a\n"));

    runTask(drive->deletePatients(QStringLiteral("42/Anna ")));

    EXPECT_TRUE(documents(backend(), QStringLiteral("42/Anna /")).empty());
    // The folder with the trimmed name keeps all its documents.
    EXPECT_EQ(documents(backend(), QStringLiteral("42/Anna/")), anna);
}

TEST_P(BackendTest, DeletingAFolderThatDoesNotExistSucceeds)
{
    // Deleting a folder that does not exist does not throw.
    runTask(drive->deletePatients(QStringLiteral("42/Nobody")));
    EXPECT_TRUE(documents(backend()).empty());
}

TEST_P(BackendTest, OperationsLogTheirLines)
{
    LogCapture log;
    runTask(drive->createPatients(QStringLiteral("42"), QStringLiteral("Anna")));
    runTask(drive->updatePatients(QString(), QStringLiteral("42/Anna"), QStringLiteral("Anna-7")));
    runTask(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));
    runTask(drive->deletePatients(QStringLiteral("42/Bob")));
    // failureOf catches the refusal of ".." so the test goes on; its error line must still be
    // logged.
    failureOf(drive->createPatients(QStringLiteral("42"), QStringLiteral("..")));

    const bool cloud = backend() == StorageBackend::cloud;
    // Cloud lines name the storage path, device lines the local path.
    const QString created = cloud ? QStringLiteral("vandro.drive: Patient folder (cloud) created: 42/Anna")
                                  : QStringLiteral("vandro.drive: Patient folder (device) created: ") + localPath(QStringLiteral("42/Anna"));
    const QString deleted = cloud ? QStringLiteral("vandro.drive: Deleted patient (Cloud): 42/Bob")
                                  : QStringLiteral("vandro.drive: Deleted patient (Device): ") + localPath(QStringLiteral("42/Bob"));
    const QStringList lines = log.lines();
    EXPECT_TRUE(lines.contains(created)) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("vandro.drive: Patient updated: 42/Anna")));
    EXPECT_TRUE(lines.contains(QStringLiteral("vandro.drive: Patient folder renamed: 42/Anna → 42/Bob")));
    EXPECT_TRUE(lines.contains(deleted));
    EXPECT_TRUE(lines.contains(QStringLiteral("vandro.drive: createPatients error: Exception: \"..\" is not a valid name")));
}

TEST_F(DriveTest, DeviceOperationsNeedTheDeviceRoot)
{
    // Without an application data folder the device root cannot be set up.
    DriveProvider::Services withoutFolder = services();
    // A provider built without the application data folder.
    withoutFolder.appSupportDir.clear();
    drive = std::make_unique<DriveProvider>(withoutFolder);
    drive->setBackend(StorageBackend::device);
    // Each record operation fails with this message, leaves the drive not loading and writes
    // nothing locally.
    const QString expected = QStringLiteral("Exception: Device root not initialized");
    EXPECT_EQ(failureOf(drive->createPatients(QStringLiteral("42"), QStringLiteral("Anna"))), expected);
    EXPECT_EQ(failureOf(drive->updatePatients(QString(), QStringLiteral("42/Anna"), QStringLiteral("Anna"))), expected);
    EXPECT_EQ(failureOf(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna"))), expected);
    EXPECT_EQ(failureOf(drive->deletePatients(QStringLiteral("42/Anna"))), expected);
    EXPECT_FALSE(drive->isLoading());
    EXPECT_TRUE(localEntries().isEmpty());
}

TEST_F(DriveTest, DoctorFolderIsWrittenOnTheCloudWhateverTheBackend)
{
    useBackend(StorageBackend::device);
    // The device backend is chosen, yet the doctor marker is written to the cloud store.
    runTask(drive->createDoctorFolderInFirebase(QStringLiteral("42")));
    const auto marker = storage.object("42/.keep");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->size, 0u);

    // Never fails towards its caller.
    LogCapture log;
    // Called through runTask, not failureOf: the call for doctor 43 returns normally, writes no
    // marker and logs one error line.
    runTask(drive->createDoctorFolderInFirebase(QStringLiteral("43")));
    EXPECT_FALSE(storage.contains("43/.keep"));
    EXPECT_EQ(log.linesContaining(QStringLiteral("Error creating doctor folder: Exception:")).size(), 1);
}

TEST_F(DriveTest, CaseOnlyRenameOnTheDeviceKeepsTheFolder)
{
    useBackend(StorageBackend::device);
    putRecordTree(StorageBackend::device, QStringLiteral("42/anna"));
    const Documents before = documents(StorageBackend::device, QStringLiteral("42/anna/"));
    // On a file system that ignores case, "Anna" is the folder "anna": here
    // a link stands in for that second spelling.
    ASSERT_TRUE(QFile::link(localPath(QStringLiteral("42/anna")), localPath(QStringLiteral("42/Anna"))));

    // Renaming to the other spelling must not treat the link as a second, existing folder: the
    // original contents stay as they were.
    runTask(drive->renamePatientFolder(true, QStringLiteral("42/Anna"), QStringLiteral("42/anna")));

    EXPECT_EQ(documents(StorageBackend::device, QStringLiteral("42/anna/")), before);
}

// A cloud rename whose copy meets a failing object.
struct CloudFault {
    // One cloud fault, with the start of the failure text it must produce; the cut-off cases end
    // at the colon, since their reason is not checked.
    const char *name;
    FakeFault fault;
    const char *message;
};

void PrintTo(const CloudFault &fault, std::ostream *out)
{
    *out << fault.name;
}

class CloudRenameFault : public DriveFixture, public ::testing::TestWithParam<CloudFault> {};

TEST_P(CloudRenameFault, NoDocumentIsLost)
{
    putRecordTree(StorageBackend::cloud, QStringLiteral("42/Anna"), Size::withLargeScan);
    const Documents anna = documents(StorageBackend::cloud, QStringLiteral("42/Anna/"));
    // One fault per case, added after the tree is stored.
    storage.addFault(GetParam().fault);

    const QString failure = failureOf(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));

    EXPECT_TRUE(failure.startsWith(QString::fromUtf8(GetParam().message))) << failure.toStdString();
    const Documents old = documents(StorageBackend::cloud, QStringLiteral("42/Anna/"));
    const Documents moved = documents(StorageBackend::cloud, QStringLiteral("42/Bob/"));
    // Every document at its old or its new path, intact.
    for (const auto &[path, document] : anna) {
        const QString newPath = QStringLiteral("42/Bob") + path.mid(7);
        // A document counts if it is at either path and equal to the original there.
        const bool atOld = old.count(path) && old.at(path) == document;
        const bool atNew = moved.count(newPath) && moved.at(newPath) == document;
        EXPECT_TRUE(atOld || atNew) << path.toStdString();
    }
    EXPECT_TRUE(moved.empty()) << "the partial copy is removed";
}

// A refused read, downloads cut short with a length, without one or mid-chunk, a refused marker
// upload and a refused sub-folder listing; each must name the file or folder and keep every
// document.
INSTANTIATE_TEST_SUITE_P(
    Faults, CloudRenameFault,
    ::testing::Values(
        CloudFault{"ObjectCannotBeRead",
                   {.method = "GET", .pathPattern = DriveFixture::objectPattern("42/Anna/Scans/report.pdf"), .status = 503},
                   "Exception: Rename incomplete, the folder keeps its name: \"Scans/report.pdf\" in \"Anna\": "
                   "the storage server answered 503"},
        CloudFault{"DownloadCutShort",
                   {.method = "GET", .pathPattern = DriveFixture::objectPattern("42/Anna/data.csv"), .nth = 2, .cutAfterBytes = 4},
                   "Exception: Rename incomplete, the folder keeps its name: \"data.csv\" in \"Anna\": "},
        CloudFault{"LargeObjectCutShort",
                   {.method = "GET",
                    .pathPattern = DriveFixture::objectPattern("42/Anna/Scans/scan.tiff"),
                    .nth = 2,
                    .cutAfterBytes = 4096},
                   "Exception: Rename incomplete, the folder keeps its name: \"Scans/scan.tiff\" in \"Anna\": "},
        CloudFault{"SmallObjectCutWithoutLength",
                   {.method = "GET",
                    .pathPattern = DriveFixture::objectPattern("42/Anna/data.csv"),
                    .nth = 2,
                    .cutAfterBytes = 4,
                    .framing = FakeFault::Framing::untilClose},
                   "Exception: Rename incomplete, the folder keeps its name: \"data.csv\" in \"Anna\": "},
        CloudFault{"LargeObjectCutWithoutLength",
                   {.method = "GET",
                    .pathPattern = DriveFixture::objectPattern("42/Anna/Scans/scan.tiff"),
                    .nth = 2,
                    .cutAfterBytes = 4096,
                    .framing = FakeFault::Framing::untilClose},
                   "Exception: Rename incomplete, the folder keeps its name: \"Scans/scan.tiff\" in \"Anna\": "},
        CloudFault{"LargeObjectCutMidChunk",
                   {.method = "GET",
                    .pathPattern = DriveFixture::objectPattern("42/Anna/Scans/scan.tiff"),
                    .nth = 2,
                    .cutAfterBytes = 4096,
                    .framing = FakeFault::Framing::chunked},
                   "Exception: Rename incomplete, the folder keeps its name: \"Scans/scan.tiff\" in \"Anna\": "},
        CloudFault{"MarkerUploadRefused", {.method = "POST", .nth = 1, .status = 500},
                   // The record's marker stands for its folder.
                   "Exception: Rename incomplete, the folder keeps its name: \"Anna\": the storage server answered 500"},
        CloudFault{"SubFolderCannotBeListed",
                   {.method = "GET", .pathPattern = "/v0/b/test-bucket/o", .nth = 3, .status = 500},
                   "Exception: Rename incomplete, the folder keeps its name: \"images\" in \"Anna\": the folder could "
                   "not be read (the storage server answered 500)"}),
    [](const auto &info) { return std::string(info.param.name); });

// A failed step names each file by its path below the record folder, in the
// folder by its own name, and on one line whatever the names hold.
enum class FailedStep { deletion, removalAfterTheMove, copy };

std::string stepName(FailedStep step)
{
    // Gives a step's name for case names; the copy case breaks out and returns after the switch,
    // so every path returns.
    switch (step) {
    case FailedStep::deletion:
        return "Deletion";
    case FailedStep::removalAfterTheMove:
        return "RemovalAfterTheMove";
    case FailedStep::copy:
        break;
    }
    return "Copy";
}

// stored is the path written below the record folder, shown is that path as the failure message
// must print it.
struct OddName {
    const char *name;
    const char *stored; // below 42/Anna, starting with "S"
    const char *shown;
};

void PrintTo(FailedStep step, std::ostream *out)
{
    *out << stepName(step);
}

void PrintTo(const OddName &name, std::ostream *out)
{
    *out << name.name;
}

class FailureText : public DriveFixture,
                    public ::testing::TestWithParam<std::tuple<StorageBackend, FailedStep, OddName>> {};

TEST_P(FailureText, NamesTheFileBelowTheRecordFolderOnOneLine)
{
    const auto &[backend, step, name] = GetParam();
    const QString stored = QStringLiteral("42/Anna/") + QString::fromUtf8(name.stored);
    useBackend(backend);
    put(backend, stored, "%PDF");
    QString reason;
    std::optional<Immutable> stuck;
    std::optional<RenameFaults> otherDisk;
    std::optional<CopyFaults> fullDisk;
    if (backend == StorageBackend::cloud) {
        FakeFault fault;
        fault.method = step == FailedStep::copy ? "GET" : "DELETE";
        // The copy reads the file and the other steps delete it; the pattern "S.*" catches every
        // stored name, since each starts with S.
        fault.pathPattern = objectPattern("42/Anna/") + "S.*";
        fault.status = 500;
        storage.addFault(fault);
        reason = QStringLiteral("the storage server answered 500");
    } else {
        // The move goes to another disk: the folder is copied.
        if (step != FailedStep::deletion) {
            // Only the record folder's own rename is refused with EXDEV.
            otherDisk.emplace(EXDEV);
            otherDisk->refuseOnly(localPath(QStringLiteral("42/Anna")));
        }
        if (step == FailedStep::copy) {
            // Every copy fails with ENOSPC, so nothing reaches the new folder.
            fullDisk.emplace(ENOSPC);
            reason = QStringLiteral("no space left on the disk");
        } else {
            // For the other steps the stored file itself is locked, so deleting it fails.
            stuck.emplace(localPath(stored));
            if (!stuck->isSet())
                GTEST_SKIP() << "files cannot be made undeletable here";
            reason = QStringLiteral("no permission to write there");
        }
    }
    // The tail every message must end with: the file's path below the record folder, the folder by
    // name, then the reason.
    const QString file = QStringLiteral("\"%1\" in \"Anna\": %2").arg(QString::fromUtf8(name.shown), reason);

    switch (step) {
    case FailedStep::deletion:
        // Cloud deletion counts files and device deletion counts items.
        EXPECT_EQ(failureOf(drive->deletePatients(QStringLiteral("42/Anna"))),
                  QStringLiteral("Exception: Could not delete 1 %1: ")
                          .arg(backend == StorageBackend::cloud ? QStringLiteral("file") : QStringLiteral("item"))
                      + file);
        break;
    case FailedStep::removalAfterTheMove:
        // The move itself completes, so the failure comes back only as a warning.
        EXPECT_EQ(runTask(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna"))).warning,
                  QStringLiteral("The folder was moved to \"Bob\", but 1 old file could not be removed: ") + file);
        break;
    case FailedStep::copy:
        EXPECT_EQ(failureOf(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna"))),
                  QStringLiteral("Exception: Rename incomplete, the folder keeps its name: ") + file);
        break;
    }
    // The lock is lifted so the old folder can be read back.
    stuck.reset();
    const Documents old = documents(backend, QStringLiteral("42/Anna/"));
    ASSERT_EQ(old.count(stored), 1u) << "the file stays in the old folder";
    EXPECT_EQ(old.at(stored).bytes, QByteArray("%PDF"));
}

const std::vector<OddName> oddNames{OddName{"Plain", "Scans/report.pdf", "Scans/report.pdf"},
                                    OddName{"Escape", "Scans/\x1b[31mred.pdf", "Scans/\\x1b[31mred.pdf"},
                                    OddName{"LineSeparator", "Scans/a\u2028b.pdf", "Scans/a\\u2028b.pdf"},
                                    OddName{"TabInTheFolder", "Sc\tans/report.pdf", "Sc\\tans/report.pdf"}};

// The fake storage server routes no name with a line break.
std::vector<OddName> withLineBreak(std::vector<OddName> names)
{
    names.push_back(OddName{"LineBreak", "Scans/report\n.pdf", "Scans/report\\n.pdf"});
    return names;
}

std::string failureTextCase(const ::testing::TestParamInfo<std::tuple<StorageBackend, FailedStep, OddName>> &info)
{
    // Backend text from its sixteenth character on, the step and the label, joined with no
    // separator.
    return storageBackendText(std::get<0>(info.param)).mid(15).toStdString() + stepName(std::get<1>(info.param))
        + std::get<2>(info.param).name;
}

const auto failedSteps = ::testing::Values(FailedStep::deletion, FailedStep::removalAfterTheMove, FailedStep::copy);

// The cloud suite leaves out the line-break name; the device suite below adds it.
INSTANTIATE_TEST_SUITE_P(Cloud, FailureText,
                         ::testing::Combine(::testing::Values(StorageBackend::cloud), failedSteps,
                                            ::testing::ValuesIn(oddNames)),
                         failureTextCase);
INSTANTIATE_TEST_SUITE_P(Device, FailureText,
                         ::testing::Combine(::testing::Values(StorageBackend::device), failedSteps,
                                            ::testing::ValuesIn(withLineBreak(oddNames))),
                         failureTextCase);

} // namespace
