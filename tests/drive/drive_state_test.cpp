/*
 * Checks the drive state object: its starting values, the notifications and log lines its page
 * setters emit, how offline mode and setBackend choose the backend, device root creation and
 * sign-out. The tests observe the drive through its changed signal, captured log lines and the
 * preferences. They therefore depend on exact log wording and on how many notifications each call
 * sends. The sign-out fixture first builds a full signed-in state, so each test can see what
 * sign-out removes and what it keeps per doctor.
 */
#include "drive/drive_fixture.h"

#include "platform/preferences.h"
#include "services/auth/token_store.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

// Builds a disease with only its id and title set.
Disease disease(qint64 id, const QString &title)
{
    Disease entry;
    entry.id = id;
    entry.title = title;
    return entry;
}

TEST_F(DriveTest, StartsWithTheStartValues)
{
    EXPECT_EQ(drive->backend(), StorageBackend::cloud);
    EXPECT_FALSE(drive->deviceRoot());
    EXPECT_FALSE(drive->syncRoot());
    EXPECT_FALSE(drive->isLoading());
    EXPECT_FALSE(drive->offlineMode());
    EXPECT_EQ(drive->currentPage(), 1);
    EXPECT_TRUE(drive->fileId().isEmpty());
    EXPECT_EQ(drive->usedGbText(), QStringLiteral("0"));
    EXPECT_EQ(drive->totalGbText(), QStringLiteral("0"));
    EXPECT_FALSE(drive->folderList());
    EXPECT_FALSE(drive->fileList());
    EXPECT_TRUE(drive->diseaseList().isEmpty());
    EXPECT_FALSE(drive->selectedCategory());
    EXPECT_EQ(drive->deviceRootPath(), QString());
    // Backend names carry the enum's type prefix, which the SetBackend log check below relies on.
    EXPECT_EQ(storageBackendText(StorageBackend::device), QStringLiteral("StorageBackend.device"));
}

// Seven calls give seven notifications. Repeating the same folder and adding an empty disease list
// each still notify. addDiseases logs the total first and then one line per name.
TEST_F(DriveTest, PageStateNotifiesEveryChange)
{
    LogCapture log;
    QSignalSpy changes(drive.get(), &ChangeNotifier::changed);

    drive->updatePage(12, QStringLiteral("42/Anna/Scans"), QStringLiteral("Scans"));
    EXPECT_EQ(drive->fileId(), QStringLiteral("42/Anna/Scans"));
    // Calling updatePage with only a page number clears the id and the name.
    drive->updatePage(1);
    EXPECT_EQ(drive->currentPage(), 1);
    EXPECT_TRUE(drive->fileId().isEmpty());
    EXPECT_TRUE(drive->fileName().isEmpty());
    drive->updateFolderFiles(QStringLiteral("42/Anna"), QStringLiteral("Anna"));
    drive->updateFolderFiles(QStringLiteral("42/Anna"), QStringLiteral("Anna"));
    CategoryData category;
    category.id = 3;
    category.title = QStringLiteral("Cardiology");
    drive->updateCategoryData(category);
    drive->addDiseases({});
    drive->addDiseases({disease(1, QStringLiteral("Asthma")), disease(2, QStringLiteral("Flu"))});

    EXPECT_EQ(changes.count(), 7);
    EXPECT_EQ(drive->folderId(), QStringLiteral("42/Anna"));
    EXPECT_EQ(drive->selectedCategory()->title, QStringLiteral("Cardiology"));
    EXPECT_EQ(drive->diseaseList().size(), 2);
    const QStringList expected{
        "vandro.drive: Current Page: 12 || Id: 42/Anna/Scans || Name: Scans",
        "vandro.drive: Current Page: 1 || Id:  || Name: ",
        "vandro.drive: Folder Id: 42/Anna || Folder Name: Anna",
        "vandro.drive: Folder Id: 42/Anna || Folder Name: Anna",
        "vandro.drive: Category Name: Cardiology || Category Id: 3",
        "vandro.drive: Total Diseases: 0",
        "vandro.drive: Total Diseases: 2",
        "vandro.drive: Disease Name: Asthma",
        "vandro.drive: Disease Name: Flu"};
    EXPECT_EQ(log.linesContaining(QStringLiteral("vandro.drive")), expected);
}

TEST_F(DriveTest, OfflineModeChoosesTheBackend)
{
    QSignalSpy changes(drive.get(), &ChangeNotifier::changed);

    // Nothing stored: the cloud, without a sync folder.
    runTask(drive->hydrateDesktopMode());
    EXPECT_EQ(drive->backend(), StorageBackend::cloud);
    EXPECT_FALSE(drive->offlineMode());
    EXPECT_FALSE(drive->syncRoot());

    QTemporaryDir sync;
    prefs().setString(QStringLiteral("cloud_sync_path"), sync.path());
    // Turning the switch on stores the flag in the preferences and uses the stored sync path as
    // the device root.
    runTask(drive->changeSwitch(true));
    EXPECT_EQ(prefs().getBool(QStringLiteral("desktop_offline_mode")), true);
    EXPECT_EQ(drive->backend(), StorageBackend::device);
    EXPECT_EQ(drive->syncRoot(), sync.path());
    EXPECT_EQ(drive->deviceRootPath(), sync.path());

    runTask(drive->changeSwitch(false));
    EXPECT_EQ(drive->backend(), StorageBackend::cloud);
    EXPECT_FALSE(drive->syncRoot());
    EXPECT_GE(changes.count(), 3);

    // A sync folder that was deleted is no sync root; the device backend stays.
    prefs().setBool(QStringLiteral("desktop_offline_mode"), true);
    prefs().setString(QStringLiteral("cloud_sync_path"), sync.filePath(QStringLiteral("gone")));
    // The stored offline flag alone is enough to choose the device backend; syncRoot stays unset
    // because the path does not exist.
    runTask(drive->hydrateDesktopMode());
    EXPECT_TRUE(drive->offlineMode());
    EXPECT_EQ(drive->backend(), StorageBackend::device);
    EXPECT_FALSE(drive->syncRoot());
}

TEST_F(DriveTest, SetBackendKeepsTheOfflineFlag)
{
    // Without a doctor the quota refresh each call starts ends at once and
    // notifies nobody: a device walk that finished before it was awaited
    // would otherwise notify within the call.
    prefs().remove(QStringLiteral("doctorId"));
    LogCapture log;
    QSignalSpy changes(drive.get(), &ChangeNotifier::changed);
    drive->setBackend(StorageBackend::cloud);
    // Setting the backend the drive already has sends nothing. Changing it sends one notification,
    // and both calls still log and leave offline mode off.
    EXPECT_EQ(changes.count(), 0);
    drive->setBackend(StorageBackend::device);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(drive->backend(), StorageBackend::device);
    EXPECT_FALSE(drive->offlineMode());
    EXPECT_EQ(log.linesContaining(QStringLiteral("SetBackend: StorageBackend.")).size(), 2);
}

TEST_F(DriveTest, InitDeviceRootCreatesTheDoctorsFolder)
{
    LogCapture log;
    // The root is vandro/42 under the app support folder, named after the doctor id passed in.
    runTask(drive->initDeviceRoot(42));
    const QString root = appSupport.filePath(QStringLiteral("vandro/42"));
    EXPECT_EQ(drive->deviceRoot(), root);
    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_EQ(drive->deviceRootPath(), root);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("vandro.drive: Device root initialized: ") + root));
}

// Sets up a signed-in doctor 42 with device and sync roots, a page, a folder, a disease, a token
// and a stored refresh secret.
class SignOut : public DriveTest {
protected:
    void SetUp() override
    {
        runTask(drive->initDeviceRoot(42));
        QTemporaryDir sync;
        // The folder must outlive this QTemporaryDir so the drive keeps a real sync path; TearDown
        // removes it.
        sync.setAutoRemove(false);
        syncPath = sync.path();
        prefs().setString(QStringLiteral("cloud_sync_path"), syncPath);
        runTask(drive->configureDesktopSyncRoot());
        drive->updatePage(12, QStringLiteral("42/Anna/Scans"), QStringLiteral("Scans"));
        drive->updateFolderFiles(QStringLiteral("42/Anna"), QStringLiteral("Anna"));
        drive->addDiseases({disease(1, QStringLiteral("Asthma"))});
        runTask(TokenStore::instance().setToken(QStringLiteral("jwt")));
        secrets->put(QString::fromLatin1(IdentitySession::storageKey), QStringLiteral("refresh"));
    }
    void TearDown() override { QDir(syncPath).removeRecursively(); }

    // Writes only the doctorId preference, which is what the page-state checks below rely on.
    void signInAs(qint64 id) { prefs().setInt(QStringLiteral("doctorId"), id); }

    QString syncPath;
};

TEST_F(SignOut, LeavesNothingOfTheDoctorsTreeReachable)
{
    LogCapture log;
    QSignalSpy changes(drive.get(), &ChangeNotifier::changed);

    runTask(drive->signOut());

    // Sign-out clears all this state without a single changed notification.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
    EXPECT_FALSE(prefs().contains(QStringLiteral("cloud_sync_path")));
    EXPECT_FALSE(TokenStore::instance().token());
    EXPECT_FALSE(secrets->value(QString::fromLatin1(IdentitySession::storageKey)));
    EXPECT_FALSE(drive->deviceRoot());
    EXPECT_FALSE(drive->syncRoot());
    EXPECT_EQ(drive->deviceRootPath(), QString());
    EXPECT_FALSE(drive->folderList());
    EXPECT_FALSE(drive->fileList());
    EXPECT_TRUE(drive->diseaseList().isEmpty());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("vandro.drive: User signed out successfully")));

    // Until a device root is set again, the device backend acts nowhere.
    drive->setBackend(StorageBackend::device);
    signInAs(7);
    // Doctor 7 is signed in and the device backend is chosen, yet creating patients fails, because
    // sign-out cleared the device root.
    EXPECT_EQ(failureOf(drive->createPatients(QStringLiteral("7"), QStringLiteral("Anna"))),
              QStringLiteral("Exception: Device root not initialized"));
}

// The page survives sign-out and comes back when the same doctor id returns, and hydrating the
// desktop mode keeps it.
TEST_F(SignOut, KeepsThePageForTheSameDoctor)
{
    runTask(drive->signOut());
    signInAs(42);
    EXPECT_EQ(drive->currentPage(), 12);
    EXPECT_EQ(drive->fileId(), QStringLiteral("42/Anna/Scans"));
    EXPECT_EQ(drive->folderId(), QStringLiteral("42/Anna"));
    runTask(drive->hydrateDesktopMode());
    EXPECT_EQ(drive->currentPage(), 12);
}

// A different doctor id gets the home page with no file or folder selected. A second sign-out in a
// row must not fail.
TEST_F(SignOut, AnotherDoctorStartsOnTheHomePage)
{
    runTask(drive->signOut());
    // Called twice, as both logouts may do.
    runTask(drive->signOut());
    signInAs(7);
    EXPECT_EQ(drive->currentPage(), 1);
    EXPECT_TRUE(drive->fileId().isEmpty());
    EXPECT_TRUE(drive->folderId().isEmpty());
    EXPECT_TRUE(drive->folderName().isEmpty());

    // Doctor 7 leaves without changing the page: doctor 42 does not get it back.
    runTask(drive->signOut());
    signInAs(42);
    EXPECT_EQ(drive->currentPage(), 1);
    // A new page can still be set normally afterwards.
    drive->updatePage(3);
    EXPECT_EQ(drive->currentPage(), 3);
}

// The preferences path lies under an ordinary file, so saving fails. Sign-out must return that
// failure as text rather than throw, log it once and skip the success line, while the device root
// is still cleared.
TEST_F(SignOut, AFailingStepIsLoggedAndGivenBack)
{
    LogCapture log;
    // The preferences cannot be written: their folder is a file.
    QFile blocker(config.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    setPrefs(std::make_unique<Preferences>(config.filePath(QStringLiteral("blocker/preferences.json"))));

    QString failure;
    EXPECT_NO_THROW(failure = runTask(drive->signOut()));
    EXPECT_EQ(failure, QStringLiteral("Exception: Could not save the settings."));
    EXPECT_FALSE(drive->deviceRoot());
    EXPECT_EQ(log.linesContaining(QStringLiteral("signOut error: ")).size(), 1);
    EXPECT_TRUE(log.linesContaining(QStringLiteral("User signed out successfully")).isEmpty());
}

} // namespace
