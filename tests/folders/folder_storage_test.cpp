/*
 * Tests DriveProvider's folder operations through the shared FoldersTest fixture. It covers a
 * device rename and its effect on the caller's path, downloads refused into the app's own storage
 * or of the whole doctor folder, and failures that name the object at fault. It also checks that
 * downloads write nothing unless they can finish, and that local names must be a single segment.
 * Beyond DriveProvider, it covers how LocalFolderNames numbers copies, how the home page opens a
 * record, and how a duplicate folder name is refused on both backends.
 */
#include "folders/folders_fixture.h"

#include "controller/local_folder_names.h"
#include "framework/page_route.h"
#include "model/response/list_patients_response_datum.h"
#include "support/run_task.h"
#include "view/details/desktop_patients_details_folder.h"
#include "view/details/folder_page_header.h"
#include "view/details/kit/hover_icon_button.h"
#include "view/home/desktop_home.h"
#include "view/main/desktop_main_view.h"
#include "view/main/page_host.h"
#include "widgets/records/desktop_patients_list_card.h"
#include "widgets/records/record_grid_view.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using FolderStorageTest = FoldersTest;

// The old path of a rename is shared with whoever listed it; the rename must
// leave that copy whole (the sanitizer sees a reference dropped too many).
TEST_F(FolderStorageTest, ADeviceRenameLeavesTheCallersPathWhole)
{
    useBackend(StorageBackend::device);
    makeFolder(QStringLiteral("Scans"));
    QString listed = folderPath(QStringLiteral("Scans"));
    const QString kept = listed;
    // Renames Scans to Reports, passing `listed` as the old path while `kept` still shares its
    // text.
    runTask(drive->updateFolder(QDateTime::currentDateTime(), listed, QStringLiteral("#8f8f8f"), QStringLiteral("Reports")));
    // Clearing the caller's copy drops its share of the old path's data, so only `kept` still
    // refers to it.
    listed.clear();
    // Building a new string from `kept` reads its data. The equality shows it still holds the full
    // old path.
    EXPECT_EQ(kept + QStringLiteral("!"), folderPath(QStringLiteral("Scans!")));
    EXPECT_TRUE(folderExists(StorageBackend::device, QStringLiteral("Reports")));
}

TEST_F(FolderStorageTest, ADeviceFolderIsNotDownloadedIntoTheDoctorsOwnTree)
{
    useBackend(StorageBackend::device);
    makeFolder(QStringLiteral("Scans"));
    makeFolder(QStringLiteral("Labs"));
    // The targets are inside a sibling folder, inside the folder itself, and the device root
    // itself. Each is refused with the same message.
    for (const QString &target : {localPath(folderPath(QStringLiteral("Labs"))), localPath(folderPath(QStringLiteral("Scans"))),
                                  deviceRootPath()}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(failureOf(drive->downloadFolder(folderPath(QStringLiteral("Scans")), target, QStringLiteral("Scans"),
                                                  notAsked())),
                  QStringLiteral("Exception: Cannot download Scans into the app's own storage folder"));
    }
    // The refusal must leave nothing behind, not even a partial copy inside Labs.
    EXPECT_FALSE(QFileInfo::exists(localPath(folderPath(QStringLiteral("Labs/Scans")))));
    // Asking for the doctor's own folder fails with a separate message, even when the target is
    // outside the tree.
    EXPECT_THAT(failureOf(drive->downloadFolder(QString::number(doctorId), QDir::tempPath(), QString::number(doctorId),
                                                notAsked()))
                    .toStdString(),
                ::testing::HasSubstr("Refusing to copy, move or delete the whole doctor folder"));
}

TEST_F(FolderStorageTest, ACloudFolderThatIsGoneFailsNamingIt)
{
    useBackend(StorageBackend::cloud);
    QTemporaryDir target;
    // Nothing has been made on the cloud yet, so the folder is gone and the failure names it.
    EXPECT_EQ(failureOf(drive->downloadFolder(folderPath(QStringLiteral("Scans")), target.path(), QStringLiteral("Scans"),
                                              notAsked())),
              QStringLiteral("Exception: The folder Scans no longer exists"));
    // One object that cannot be read fails the folder, naming it.
    makeFolder(QStringLiteral("Labs"));
    put(StorageBackend::cloud, folderPath(QStringLiteral("Labs/blood.pdf")), "%PDF");
    // The fake store answers 500 to GET on blood.pdf. The failure must name the file, its folder
    // and the status.
    FakeFault broken;
    broken.method = "GET";
    broken.pathPattern = objectPattern(folderPath(QStringLiteral("Labs/blood.pdf")).toStdString());
    broken.status = 500;
    storage.addFault(broken);
    EXPECT_THAT(failureOf(drive->downloadFolder(folderPath(QStringLiteral("Labs")), target.path(), QStringLiteral("Labs"),
                                                notAsked()))
                    .toStdString(),
                ::testing::HasSubstr("\"blood.pdf\" in \"Labs\": the storage server answered 500"));
}

// A folder download that cannot be whole writes nothing into the local
// folder it merges into, and leaves nothing in the cache.
TEST_F(FolderStorageTest, ADownloadThatCannotBeWholeLeavesTheLocalFolderAsItWas)
{
    useBackend(StorageBackend::cloud);
    makeFolder(QStringLiteral("Labs"));
    put(StorageBackend::cloud, folderPath(QStringLiteral("Labs/blood.pdf")), "%PDF blood");
    put(StorageBackend::cloud, folderPath(QStringLiteral("Labs/2024/notes.txt")), "notes");
    // Two ways a download cannot finish: the store fails to give one object, or a local folder
    // already uses that object's name. Each comes with the text its failure must contain.
    const struct {
        const char *label;
        bool unreadable;  // the store fails to give blood.pdf
        bool folderInWay; // the local Labs holds a folder named blood.pdf
        const char *failure;
    } cases[] = {
        {"unreadable object", true, false, "\"blood.pdf\" in \"Labs\": the storage server answered 500"},
        {"folder in the way", false, true, "\"blood.pdf\" in \"Labs\": another item of that name is in the way"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        // Faults are cleared each round so the first row's 500 cannot leak into the second.
        storage.clearFaults();
        if (row.unreadable) {
            FakeFault broken;
            broken.method = "GET";
            broken.pathPattern = objectPattern(folderPath(QStringLiteral("Labs/blood.pdf")).toStdString());
            broken.status = 500;
            storage.addFault(broken);
        }
        QTemporaryDir target;
        // The local Labs already holds mine.txt, so the download would merge into it. `before` is
        // the snapshot it must still match afterwards.
        writeFile(target.filePath(QStringLiteral("Labs/mine.txt")), "mine");
        if (row.folderInWay) {
            ASSERT_TRUE(QDir().mkpath(target.filePath(QStringLiteral("Labs/blood.pdf"))));
        }
        const QMap<QString, QByteArray> before = filesUnder(target.path());

        const QString failure = failureOf(
            drive->downloadFolder(folderPath(QStringLiteral("Labs")), target.path(), QStringLiteral("Labs"), notAsked()));

        EXPECT_THAT(failure.toStdString(), ::testing::HasSubstr(row.failure));
        // filesUnder lists files only, so the empty 2024 directory is checked on its own. The
        // cache must be empty too.
        EXPECT_EQ(filesUnder(target.path()), before);
        EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("Labs/2024")))) << "no folder either";
        EXPECT_EQ(cacheEntries(), QStringList());
    }
}

// The page hands the name a folder arrives under; one that is not a single
// segment writes nothing anywhere.
TEST_P(FoldersOnBackend, ADownloadRefusesALocalNameThatLeavesTheTarget)
{
    // Runs on each backend through FoldersOnBackend.
    makeFolder(QStringLiteral("Scans"));
    QTemporaryDir parent;
    const QString target = parent.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    // An empty name, "..", a parent hop and a two-segment path must each fail.
    for (const QString &name : {QString(), QStringLiteral(".."), QStringLiteral("../Scans"), QStringLiteral("a/b")}) {
        SCOPED_TRACE(name.toStdString());
        const QString failure = failureOf(drive->downloadFolder(folderPath(QStringLiteral("Scans")), target, name, notAsked()));
        EXPECT_FALSE(failure.isEmpty());
    }
    // The parent must hold only `target`, and `target` must stay empty. Hidden entries are counted
    // too, so nothing was written anywhere.
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("target")});
    EXPECT_TRUE(QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(LocalFolderNamesTest, NumbersACopyPastEveryNameTakenOrReserved)
{
    // Taken names are Scans, Scans (1) and Labs as folders, Scans (2) as a plain file, and Labs
    // (1) as a link to the missing "gone".
    QTemporaryDir target;
    for (const char *folder : {"Scans", "Scans (1)", "Labs"})
        ASSERT_TRUE(QDir(target.path()).mkdir(QString::fromLatin1(folder)));
    QFile file(target.filePath(QStringLiteral("Scans (2)")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // QFile::link takes the file pointed to first and the link's name second, so "Labs (1)"
    // dangles.
    ASSERT_TRUE(QFile::link(target.filePath(QStringLiteral("gone")), target.filePath(QStringLiteral("Labs (1)"))));

    // holdsFolder is true only for a directory: the file Scans (2) and the absent Letters give
    // false.
    EXPECT_TRUE(LocalFolderNames::holdsFolder(target.path(), QStringLiteral("Scans")));
    EXPECT_FALSE(LocalFolderNames::holdsFolder(target.path(), QStringLiteral("Scans (2)"))) << "a file";
    EXPECT_FALSE(LocalFolderNames::holdsFolder(target.path(), QStringLiteral("Letters")));
    // nextFree skips every number that is taken by any entry. For Scans, the folder (1) and the
    // file (2) lead to (3); reserving (3) leads to (4); the dangling link makes Labs (2). A free
    // name still comes back numbered (1).
    EXPECT_EQ(LocalFolderNames::nextFree(target.path(), QStringLiteral("Scans"), {}), QStringLiteral("Scans (3)"));
    EXPECT_EQ(LocalFolderNames::nextFree(target.path(), QStringLiteral("Scans"), {QStringLiteral("Scans (3)")}),
              QStringLiteral("Scans (4)"));
    EXPECT_EQ(LocalFolderNames::nextFree(target.path(), QStringLiteral("Labs"), {}), QStringLiteral("Labs (2)"))
        << "a dangling link takes its name";
    EXPECT_EQ(LocalFolderNames::nextFree(target.path(), QStringLiteral("Letters"), {}), QStringLiteral("Letters (1)"));
}

TEST_F(FolderStorageTest, TheHomePageOpensAPatientRecordOnItsFoldersPage)
{
    useBackend(StorageBackend::device);
    // One record row whose folder_id is the fixture's record, so the grid shows exactly one card.
    addRecord({{"name_of_patient", "Anna"}, {"folder_id", record().toStdString()}, {"useCase", "doctor"}});
    auto *view = new DesktopMainView;
    (void)window.navigator->push(new PageRoute(view));
    // The pushed main view must show DesktopHome first. The cards arrive later, hence the wait of
    // up to 10 s.
    auto *home = qobject_cast<DesktopHome *>(view->pageHost()->page());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->grid()->visibleCards().size() == 1; }, 10000));
    DesktopPatientsListCard *card = home->grid()->visibleCards().first();
    click(card);

    // Clicking the card sets page 11 and makes both file and folder point at the record under the
    // name Anna.
    EXPECT_EQ(drive->currentPage(), 11);
    EXPECT_EQ(drive->fileId(), record());
    EXPECT_EQ(drive->fileName(), QStringLiteral("Anna"));
    EXPECT_EQ(drive->folderId(), record());
    EXPECT_EQ(drive->folderName(), QStringLiteral("Anna"));
    DesktopPatientsDetailsFolder *page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (page = qobject_cast<DesktopPatientsDetailsFolder *>(view->pageHost()->page())) != nullptr; }, 5000));
    EXPECT_EQ(page->header()->recordName(), QStringLiteral("Anna"));

    // Go Back: the home page again, with the record still open.
    click(page->header()->backButton());
    // The back button returns to DesktopHome, and the provider keeps the record open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DesktopHome *>(view->pageHost()->page()) != nullptr; }, 5000));
    EXPECT_EQ(drive->fileId(), record());
}

} // namespace

namespace {

// Runs each test once per StorageBackend.
class FolderCreation : public FoldersTest, public ::testing::WithParamInterface<StorageBackend> {};

TEST_P(FolderCreation, AFolderOfTheSameNameIsRefusedAndKeepsItsColour)
{
    useBackend(GetParam());
    makeFolder(QStringLiteral("Scans"), QStringLiteral("#4986e7"));
    // A second Scans must be refused with this message. The first folder's colour must stay, and
    // the provider must not be left loading.
    EXPECT_EQ(failureOf(drive->createFolder(QDateTime::currentDateTime(), record(), QStringLiteral("#f83a22"),
                                            QStringLiteral("Scans"))),
              QStringLiteral("Exception: A folder with this name already exists"));
    EXPECT_EQ(storedColour(GetParam(), QStringLiteral("Scans")), QStringLiteral("#4986e7"));
    EXPECT_FALSE(drive->isLoading());
}

// backendName gives each instance its suffix.
INSTANTIATE_TEST_SUITE_P(Backends, FolderCreation, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

} // namespace
