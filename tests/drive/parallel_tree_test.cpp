// Tree copies, moves and listings with several requests under way: answers
// that come back in any order give the outcome and the failure list of one
// request at a time, and a move never deletes before every copy arrived.

#include "drive/drive_fixture.h"

#include "controller/folder_move_outcome.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

namespace {

// Three folders of eight PDF files each, with one marker per folder and one for the record: 1 + 3
// × 9 = 28 objects in all.
constexpr int folders = 3;
constexpr int filesPerFolder = 8;

class ParallelTreeTest : public DriveTest {
protected:
    void SetUp() override
    {
        useBackend(StorageBackend::cloud);
        // Only the record's marker carries the record name as metadata; folder markers hold one
        // zero byte, and each file holds "%PDF " plus f × 100 + i, such as "%PDF 203" for folder
        // 2, file 3.
        put(StorageBackend::cloud, QStringLiteral("42/Anna/.keep"), QByteArray(), "application/octet-stream",
            {{"patient_name", "Anna-7"}});
        for (int f = 0; f < folders; ++f) {
            const QString folder = QStringLiteral("42/Anna/Folder%1").arg(f);
            put(StorageBackend::cloud, folder + QStringLiteral("/.keep"), QByteArray(1, '\0'), "text/plain");
            for (int i = 0; i < filesPerFolder; ++i)
                put(StorageBackend::cloud, folder + QStringLiteral("/file%1.pdf").arg(i),
                    QByteArray("%PDF ") + QByteArray::number(f * 100 + i), "application/pdf",
                    {{"originalName", "file" + std::to_string(i) + ".pdf"}});
        }
        // Delays are added after every object is stored, one fault per object in the tree.
        scrambleAnswers();
    }

    // Delays the answers about each object by a different time, so the
    // answers come back in another order than the requests went out.
    void scrambleAnswers()
    {
        int index = 0;
        for (const auto &[path, object] : storage.tree()) {
            FakeFault late;
            late.method = "GET";
            late.pathPattern = objectPattern(path);
            // The delays go 0, 20, 12, 4, 24, 16 and 8 ms for the first seven objects and then
            // repeat, since 5 and 7 share no factor, so neighbouring objects answer at quite
            // different times.
            late.delayMs = 4 * ((index++ * 5) % 7);
            storage.addFault(late);
        }
    }

    void failReads(const QString &path)
    {
        FakeFault refused;
        refused.method = "GET";
        refused.pathPattern = objectPattern(path.toStdString());
        // Every GET matching that object's pattern answers 503, so each run of the same operation
        // misses the same files.
        refused.status = 503;
        storage.addFault(refused);
    }

    // Runs `operation` with the usual number of requests in flight, then
    // with one at a time over the same store, and gives both outcomes.
    template <typename Operation>
    std::pair<QString, QString> bothWays(Operation operation)
    {
        const QString parallel = operation();
        // The first run must really overlap requests, yet never beyond the client's default number
        // in flight.
        EXPECT_GT(storage.maxInFlight(), 1) << "the requests went out one at a time";
        EXPECT_LE(storage.maxInFlight(), FirebaseStorageClient::defaultRequestsInFlight);
        storageClient->setRequestsInFlight(1);
        // After the client is cut to one request, the peak is reset so the second run is measured
        // on its own; the tests that use this have operations that fail and leave the store as it
        // was.
        storage.resetMaxInFlight();
        const QString sequential = operation();
        EXPECT_EQ(storage.maxInFlight(), 1);
        return {parallel, sequential};
    }
};

TEST_F(ParallelTreeTest, AFailedRenameNamesTheSameFilesAsOneRequestAtATimeAndKeepsEveryDocument)
{
    failReads(QStringLiteral("42/Anna/Folder2/file1.pdf"));
    failReads(QStringLiteral("42/Anna/Folder0/file6.pdf"));
    const Documents anna = documents(StorageBackend::cloud, QStringLiteral("42/Anna/"));

    const auto [parallel, sequential] = bothWays([this] {
        // Two refused reads make the rename fail; matching the one-at-a-time run shows the failure
        // list follows the walk and not the order the answers came back in.
        return failureOf(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));
    });

    // The walk takes the last listed folder first.
    EXPECT_EQ(parallel, QStringLiteral("Exception: Rename incomplete, the folder keeps its name: \"Folder2/file1.pdf\", "
                                       "\"Folder0/file6.pdf\" in \"Anna\": the storage server answered 503"));
    EXPECT_EQ(parallel, sequential);
    EXPECT_EQ(documents(StorageBackend::cloud, QStringLiteral("42/Anna/")), anna);
    EXPECT_TRUE(documents(StorageBackend::cloud, QStringLiteral("42/Bob/")).empty()) << "the partial copy is removed";
}

TEST_F(ParallelTreeTest, TheOldTreeIsDeletedOnlyOnceEveryCopyHasArrived)
{
    const Documents anna = documents(StorageBackend::cloud, QStringLiteral("42/Anna/"));
    // From here only the rename's own requests are recorded.
    storage.clearRequests();

    const FolderMoveOutcome outcome =
        runTask(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));

    EXPECT_TRUE(outcome.leftovers.isEmpty());
    EXPECT_GT(storage.maxInFlight(), 1);
    // An upload is recorded once its body is in, before it is answered.
    size_t uploads = 0;
    size_t deletes = 0;
    // A POST counted after any DELETE would mean an old object was removed before every copy had
    // landed.
    for (const RecordedRequest &request : storage.requests()) {
        if (request.method == "POST") {
            EXPECT_EQ(deletes, 0u) << "an upload after a delete: " << request.target;
            ++uploads;
        }
        if (request.method == "DELETE")
            ++deletes;
    }
    // Each of the 28 documents is uploaded once and deleted once.
    EXPECT_EQ(uploads, anna.size());
    EXPECT_EQ(deletes, anna.size());
    EXPECT_TRUE(documents(StorageBackend::cloud, QStringLiteral("42/Anna/")).empty());
    Documents moved;
    for (const auto &[path, document] : anna)
        moved[QStringLiteral("42/Bob") + path.mid(7)] = document;
    EXPECT_EQ(documents(StorageBackend::cloud, QStringLiteral("42/Bob/")), moved);
}

TEST_F(ParallelTreeTest, OldFilesThatCannotBeDeletedAreNamedInTheOrderOfTheWalkAndNothingIsLost)
{
    const Documents anna = documents(StorageBackend::cloud, QStringLiteral("42/Anna/"));
    for (const char *path : {"42/Anna/Folder1/file2.pdf", "42/Anna/Folder2/file7.pdf"}) {
        FakeFault stuck;
        stuck.method = "DELETE";
        stuck.pathPattern = objectPattern(path);
        stuck.status = 500;
        storage.addFault(stuck);
    }

    const FolderMoveOutcome outcome =
        runTask(drive->renamePatientFolder(true, QStringLiteral("42/Bob"), QStringLiteral("42/Anna")));

    // Every copy arrived, so the move completes; only the warning lists the two objects whose
    // delete answered 500, in walk order.
    EXPECT_EQ(outcome.leftovers.size(), 2);
    EXPECT_EQ(outcome.warning, QStringLiteral("The folder was moved to \"Bob\", but 2 old files could not be removed: "
                                              "\"Folder2/file7.pdf\", \"Folder1/file2.pdf\" in \"Anna\": the storage "
                                              "server answered 500"));
    const Documents old = documents(StorageBackend::cloud, QStringLiteral("42/Anna/"));
    const Documents moved = documents(StorageBackend::cloud, QStringLiteral("42/Bob/"));
    // Exactly the two stuck objects stay behind, while every document, stuck ones included, is
    // found intact at its new path.
    EXPECT_EQ(old.size(), 2u);
    for (const auto &[path, document] : anna) {
        const QString newPath = QStringLiteral("42/Bob") + path.mid(7);
        EXPECT_TRUE(moved.count(newPath) && moved.at(newPath) == document) << path.toStdString();
    }
}

TEST_F(ParallelTreeTest, ACopyToALocalFolderNamesTheSameMissedFilesAsOneRequestAtATime)
{
    failReads(QStringLiteral("42/Anna/Folder1/file3.pdf"));
    failReads(QStringLiteral("42/Anna/Folder2/file0.pdf"));
    QTemporaryDir target;

    // Both runs write into the same target directory.
    const auto [parallel, sequential] = bothWays([&] { return failureOf(drive->syncCloudTreeToDesktop(target.path())); });

    EXPECT_EQ(parallel, QStringLiteral("Exception: Sync incomplete: 2 items not copied: \"Folder1/file3.pdf\", "
                                       "\"Folder2/file0.pdf\" in \"Anna\": the storage server answered 503"));
    EXPECT_EQ(parallel, sequential);
    int files = 0;
    QDirIterator entries(target.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        ++files;
    }
    // Hidden markers count too: 1 record marker + 3 × (1 marker + 8 files) − 2 refused files = 26.
    EXPECT_EQ(files, 1 + folders * (1 + filesPerFolder) - 2);
}

TEST_F(ParallelTreeTest, AFileListingKeepsTheListingsOrderWhateverOrderTheSizesArriveIn)
{
    failReads(QStringLiteral("42/Anna/Folder0/file4.pdf"));

    runTask(drive->filesInFolderDesktop(QStringLiteral("42/Anna/Folder0")));

    ASSERT_TRUE(drive->fileList());
    const QList<StorageItem> files = *drive->fileList();
    // The listing holds the eight files and not the folder's marker.
    ASSERT_EQ(files.size(), filesPerFolder);
    for (int i = 0; i < filesPerFolder; ++i) {
        const StorageItem &item = files[i];
        EXPECT_EQ(item.name, QStringLiteral("file%1.pdf").arg(i));
        // Only file4, whose read is refused, lacks size and date; the others keep theirs although
        // its request failed.
        EXPECT_EQ(item.size.has_value(), i != 4) << item.name.toStdString();
        EXPECT_EQ(item.updated.has_value(), i != 4) << item.name.toStdString();
        if (item.size) {
            // Folder0's files hold "%PDF " plus their index, so each is 5 + 1 = 6 bytes.
            EXPECT_EQ(*item.size, QByteArray("%PDF ").size() + QByteArray::number(i).size());
        }
    }
    EXPECT_GT(storage.maxInFlight(), 1);
}

} // namespace
