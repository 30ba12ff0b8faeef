/*
 * Drives the cloud tab of the sync centre page in a shown window over fake storage and fake file
 * dialogs: choosing a destination, confirming a copy, then checking the files on disk, the snack
 * bar, the last-sync line and the busy overlay. The CloudTab fixture chains opening the page,
 * answering the folder chooser and answering the confirmation. The two parameterised suites run
 * every failure setup and every way of declining through one shared body each. A failure setup
 * arranges its cause before the tab is opened, and its own file checks follow the checks all cases
 * share.
 */
#include "synccentre/sync_centre_fixture.h"

#include "support/copy_faults.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "utils/path_text.h"
#include "view/sync/cloud_sync_tab.h"
#include "view/sync/desktop_sync_screen.h"
#include "view/sync/folder_selector.h"
#include "view/sync/last_sync_line.h"
#include "view/sync/option_tile.h"
#include "view/sync/start_sync_button.h"
#include "widgets/action_button.h"
#include "widgets/busy_overlay.h"
#include "widgets/toggle_switch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <ostream>
#include <string>

// The test program's copies inside the kernel, failing as a full disk fails them.
extern "C" ssize_t copy_file_range(int a, off64_t *b, int c, off64_t *d, size_t e, unsigned f)
{
    // Every kernel copy the test program makes goes through CopyFaults, so a CopyFaults that is
    // alive at that moment can fail it.
    return CopyFaults::copy_file_range(a, b, c, d, e, f);
}

namespace {

// An absent or unreadable file reads as an empty array, so whether a file exists is checked with
// filesBelow, not with this.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files count, so a ".keep" placeholder shows up. Each path is relative to `root`, for
// example "Anna/Scans/scan.pdf", and the list is sorted so comparisons do not depend on directory
// order.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

class CloudTab : public SyncCentreTest {
protected:
    // The storage key puts the doctor id as the top folder: "Anna/scan.pdf" becomes
    // "<doctorId>/Anna/scan.pdf". The expected file lists show that the copy drops this top
    // folder.
    QString objectPath(const char *relative) const
    {
        return QStringLiteral("%1/%2").arg(doctorId).arg(QString::fromUtf8(relative));
    }

    // The callers use the result at once, so they rely on the cloud tab being current when the
    // page opens; cloudTab() gives null otherwise.
    CloudSyncTab *openTab()
    {
        showPage();
        return cloudTab();
    }

    void choose(CloudSyncTab *tab, const QString &destination)
    {
        // The answer is queued before the click because the fake dialogs hand the next chooser
        // call whatever was queued.
        dialogs.answer({destination});
        tab->folderSelector()->browseButton()->click();
        settle();
    }

    // Starts the copy through its confirmation; waits until it has ended.
    void copy(CloudSyncTab *tab)
    {
        // The ten-second bound only ends a copy that never finishes. The wait ends as soon as the
        // tab stops syncing.
        tab->syncButton()->click();
        ASSERT_TRUE(answer(true));
        ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->isSyncing(); }, 10000));
        settle();
    }
};

// With no destination the start button is disabled, and a click on it still opens no confirmation.
// Both options start turned on.
TEST_F(CloudTab, AFreshTabOffersOnlyBrowse)
{
    CloudSyncTab *tab = openTab();
    EXPECT_EQ(tab->folderSelector()->label(), QStringLiteral("No folder selected"));
    EXPECT_EQ(tab->folderSelector()->line(), QStringLiteral("Click Browse to select"));
    EXPECT_FALSE(tab->syncButton()->isEnabled());
    tab->syncButton()->click();
    settle();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(tab->overlay()->isActive());
    EXPECT_FALSE(tab->lastSyncLine()->isVisible());
    EXPECT_TRUE(tab->preserveStructure());
    EXPECT_TRUE(tab->mergeExisting());
}

TEST_F(CloudTab, BrowseChoosesAFolderAndCancellingKeepsIt)
{
    CloudSyncTab *tab = openTab();
    const QString first = folder(QStringLiteral("first"));
    choose(tab, first);
    EXPECT_EQ(tab->folderSelector()->label(), QStringLiteral("Selected folder"));
    EXPECT_EQ(tab->folderSelector()->line(), first);
    EXPECT_TRUE(tab->syncButton()->isEnabled());

    // The queued cancel answers the second chooser call, and the destination chosen first must
    // survive it.
    dialogs.cancel();
    tab->folderSelector()->browseButton()->click();
    settle();
    EXPECT_EQ(tab->destination(), first);
    // The chooser has no confirm text of its own.
    ASSERT_EQ(dialogs.calls().size(), 2);
    EXPECT_EQ(dialogs.calls()[1].kind, FakeFileDialogs::Kind::ChooseFolder);
    EXPECT_EQ(dialogs.calls()[1].text, QString());
}

// The objects cover a nested folder and a hidden placeholder, so both must arrive at the
// destination.
TEST_F(CloudTab, ACompletedCopyShowsItsTime)
{
    put(StorageBackend::cloud, objectPath("Anna/.keep"), "");
    put(StorageBackend::cloud, objectPath("Anna/Scans/scan.pdf"), "scan bytes");
    put(StorageBackend::cloud, objectPath("Bob/notes.txt"), "notes");
    CloudSyncTab *tab = openTab();
    const QString destination = folder(QStringLiteral("copy"));
    choose(tab, destination);

    tab->syncButton()->click();
    ASSERT_NE(dialog(), nullptr);
    // The detail label's text is compared with its zero-width spaces removed.
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("detail"))->text().remove(QChar(0x200B)), destination);
    ASSERT_TRUE(answer(true));
    // These are checked before the wait: while the copy runs, the tab reports syncing, the overlay
    // covers it and the button is off.
    EXPECT_TRUE(tab->isSyncing());
    EXPECT_TRUE(tab->overlay()->isActive());
    EXPECT_FALSE(tab->syncButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->isSyncing(); }, 10000));
    settle();

    EXPECT_EQ(filesBelow(destination), (QStringList{"Anna/.keep", "Anna/Scans/scan.pdf", "Bob/notes.txt"}));
    EXPECT_EQ(contentOf(destination + QStringLiteral("/Anna/Scans/scan.pdf")), QByteArray("scan bytes"));
    EXPECT_EQ(snackText(), QStringLiteral("Sync completed successfully!"));
    EXPECT_EQ(snackKind(), SnackBar::Kind::success);
    EXPECT_TRUE(tab->lastSyncLine()->isVisible());
    // The time shown comes from the fixture's `now`, given to the minute.
    EXPECT_EQ(tab->lastSyncLine()->text(), QStringLiteral("Last sync: 2024-05-01 14:03"));
    EXPECT_FALSE(tab->overlay()->isActive());
    EXPECT_TRUE(tab->syncButton()->isEnabled());

    // A later copy replaces the time.
    now = now.addSecs(3600);
    // `now` has moved on by 3600 s, so the second copy must show a time one hour later in place of
    // the first.
    copy(tab);
    EXPECT_EQ(tab->lastSync(), QStringLiteral("2024-05-01 15:03"));
}

// The name serves both as the printed parameter and as the generated test name.
struct FailureCase {
    const char *name;
    enum class Setup {
        incomplete,
        namesWithControlCharacters,
        diskFullOnDevice,
        intoTheSource,
        theSourceItself,
        notEmptyWithoutMerging
    } setup;
};

// Prints a case by its name instead of its raw bytes.
void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.name;
}

class CloudTabFailure : public CloudTab, public ::testing::WithParamInterface<FailureCase> {};

// Every setup must end in a failure snack carrying the exception text, no last-sync time and an
// enabled button.
TEST_P(CloudTabFailure, IsShownInRedAndNeverAsACompletedCopy)
{
    using Setup = FailureCase::Setup;
    QString destination = folder(QStringLiteral("copy"));
    QString expected;
    QStringList before;
    // A CopyFaults exists only in the disk-full case. It is made in place so that it lives through
    // the copy and ends with the test.
    std::optional<CopyFaults> copies;
    // A fault answering 500 to GETs; each case that uses it sets its own path pattern.
    FakeFault broken;
    broken.method = "GET";
    broken.status = 500;
    switch (GetParam().setup) {
    case Setup::incomplete:
        put(StorageBackend::cloud, objectPath("Anna/scan.pdf"), "scan");
        put(StorageBackend::cloud, objectPath("Anna/video.mp4"), "video");
        broken.pathPattern = objectPattern(objectPath("Anna/video.mp4").toStdString());
        storage.addFault(broken);
        // One failing item out of two: scan.pdf still arrives, and the message names the video
        // together with its record folder.
        expected = QStringLiteral("Sync failed: Exception: Sync incomplete: 1 item not copied: \"video.mp4\" in \"Anna\": "
                                  "the storage server answered 500");
        break;
    // Each item by its record folder and its path below it, on one line,
    // with why it was not copied; never the doctor id as a folder.
    case Setup::namesWithControlCharacters:
        // Three items fail for two reasons. The escaped forms show each control character as a
        // visible escape. Items with the same reason share one clause, joined by ", ", and the
        // clauses are separated by "; ".
        put(StorageBackend::cloud, objectPath("Marta Lind/scan.pdf"), "scan");
        put(StorageBackend::cloud, objectPath("Marta Lind/Ctrl names/esc\x1b[31mred.txt"), "red");
        put(StorageBackend::cloud, objectPath("Marta Lind/Ctrl names/line\nbreak.txt"), "two lines");
        broken.pathPattern = objectPattern(objectPath("Marta Lind/scan.pdf").toStdString());
        storage.addFault(broken);
        expected = QStringLiteral("Sync failed: Exception: Sync incomplete: 3 items not copied: \"scan.pdf\" in \"Marta "
                                  "Lind\": the storage server answered 500; \"Ctrl names/esc\\x1b[31mred.txt\", \"Ctrl "
                                  "names/line\\nbreak.txt\" in \"Marta Lind\": A name cannot contain control characters");
        break;
    case Setup::diskFullOnDevice:
        // The copy reads from the device backend, and CopyFaults makes each kernel copy fail with
        // ENOSPC. The message names the item where the copy stopped.
        useBackend(StorageBackend::device);
        put(StorageBackend::device, objectPath("Marta Lind/Ctrl names/line\nbreak.txt"), "two lines");
        copies.emplace(ENOSPC);
        expected = QStringLiteral("Sync failed: Exception: Sync incomplete: the copy stopped at \"Ctrl "
                                  "names/line\\nbreak.txt\" in \"Marta Lind\": no space left on the disk");
        break;
    case Setup::intoTheSource:
    case Setup::theSourceItself:
        // Both setups place the destination at the device root or below it. The copy must be
        // refused before writing anything, which is checked against the snapshot `before`.
        useBackend(StorageBackend::device);
        put(StorageBackend::device, objectPath("Anna/scan.pdf"), "scan");
        destination = GetParam().setup == Setup::intoTheSource ? deviceRootPath() + QStringLiteral("/copy")
                                                               : deviceRootPath();
        expected = QStringLiteral("Sync failed: Exception: Cannot copy the device folder into %1: the copy would land "
                                  "inside the device folder itself")
                       .arg(destination);
        before = filesBelow(deviceRootPath());
        break;
    case Setup::notEmptyWithoutMerging:
        // The destination already holds a file at the same relative path, so with merging off the
        // copy must be refused and the local file kept.
        put(StorageBackend::cloud, objectPath("Anna/scan.pdf"), "new scan");
        DriveServices::writeFile(destination + QStringLiteral("/Anna/scan.pdf"), "the doctor's own copy");
        expected = QStringLiteral("Sync failed: Exception: %1 is not empty; turn on \"Merge with existing\" to copy "
                                  "into it")
                       .arg(destination);
        before = filesBelow(destination);
        break;
    }

    CloudSyncTab *tab = openTab();
    // Merging starts on, so one click turns it off for this case alone.
    if (GetParam().setup == Setup::notEmptyWithoutMerging) {
        tab->mergeOption()->toggle()->click();
        EXPECT_FALSE(tab->mergeExisting());
    }
    choose(tab, destination);
    // Each captured line must equal its pathText::shown form, so no raw control character from a
    // name reaches the log.
    const LogCapture log;
    copy(tab);

    EXPECT_EQ(snackText(), expected);
    // A name from outside never breaks a line of the developer log.
    for (const QString &line : log.lines())
        EXPECT_EQ(pathText::shown(line), line);
    EXPECT_EQ(snackKind(), SnackBar::Kind::failure);
    EXPECT_TRUE(tab->lastSync().isEmpty());
    EXPECT_FALSE(tab->lastSyncLine()->isVisible());
    EXPECT_TRUE(tab->syncButton()->isEnabled());
    // Checks particular to each cause.
    switch (GetParam().setup) {
    case Setup::incomplete:
        // What could be copied is there.
        EXPECT_EQ(filesBelow(destination), QStringList{"Anna/scan.pdf"});
        break;
    case Setup::namesWithControlCharacters:
        EXPECT_EQ(filesBelow(destination), QStringList());
        // The log holds the escaped form of the line-break name.
        EXPECT_FALSE(log.linesContaining(QStringLiteral("Ctrl names/line\\nbreak.txt")).isEmpty());
        break;
    case Setup::diskFullOnDevice:
        // A failed count of at least 1 shows the kernel copy was tried and refused, not skipped.
        EXPECT_GE(copies->failed(), 1);
        EXPECT_EQ(filesBelow(destination), QStringList());
        break;
    case Setup::intoTheSource:
    case Setup::theSourceItself:
        // The device tree is unchanged, and no "copy" folder was made even when the destination
        // lay inside it.
        EXPECT_EQ(filesBelow(deviceRootPath()), before);
        EXPECT_FALSE(QFileInfo::exists(deviceRootPath() + QStringLiteral("/copy")));
        break;
    case Setup::notEmptyWithoutMerging:
        EXPECT_EQ(filesBelow(destination), before);
        EXPECT_EQ(contentOf(destination + QStringLiteral("/Anna/scan.pdf")), QByteArray("the doctor's own copy"));
        break;
    }
}

// The test names are taken from the case names.
INSTANTIATE_TEST_SUITE_P(Copies, CloudTabFailure,
                         ::testing::Values(FailureCase{"itemsNotCopied", FailureCase::Setup::incomplete},
                                           FailureCase{"namesWithControlCharacters",
                                                       FailureCase::Setup::namesWithControlCharacters},
                                           FailureCase{"diskFullOnDevice", FailureCase::Setup::diskFullOnDevice},
                                           FailureCase{"destinationInsideTheSource", FailureCase::Setup::intoTheSource},
                                           FailureCase{"destinationIsTheSource", FailureCase::Setup::theSourceItself},
                                           FailureCase{"notEmptyWithoutMerging",
                                                       FailureCase::Setup::notEmptyWithoutMerging}),
                         [](const auto &info) { return std::string(info.param.name); });

// Merging off refuses only a folder that already holds files; a fresh folder still takes the copy.
TEST_F(CloudTab, WithoutMergingAnEmptyFolderStillTakesTheCopy)
{
    put(StorageBackend::cloud, objectPath("Anna/scan.pdf"), "scan");
    CloudSyncTab *tab = openTab();
    tab->mergeOption()->toggle()->click();
    const QString destination = folder(QStringLiteral("fresh"));
    choose(tab, destination);
    copy(tab);
    EXPECT_EQ(snackText(), QStringLiteral("Sync completed successfully!"));
    EXPECT_EQ(filesBelow(destination), QStringList{"Anna/scan.pdf"});
}

// The preserve toggle does turn off, but its description then says that folders are kept all the
// same.
TEST_F(CloudTab, TheStructureIsAlwaysKeptAndTheTileSaysSo)
{
    CloudSyncTab *tab = openTab();
    EXPECT_EQ(tab->preserveOption()->description(), QStringLiteral("Maintain original folder hierarchy from cloud"));
    tab->preserveOption()->toggle()->click();
    EXPECT_FALSE(tab->preserveStructure());
    EXPECT_FALSE(tab->preserveOption()->value());
    EXPECT_EQ(tab->preserveOption()->description(),
              QStringLiteral("Folders are always kept, so files of different records never mix"));
}

struct DeclineCase {
    const char *name;
    bool outside;
};

void PrintTo(const DeclineCase &c, std::ostream *out)
{
    *out << c.name;
}

class CloudTabDecline : public CloudTab, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(CloudTabDecline, StartsNothing)
{
    CloudSyncTab *tab = openTab();
    choose(tab, folder(QStringLiteral("copy")));
    // Requests are cleared after choosing, so the count below covers only what the decline might
    // start.
    storage.clearRequests();
    tab->syncButton()->click();
    ASSERT_NE(dialog(), nullptr);
    // The click at (8, 8) lands outside the dialog and must dismiss it the way cancel does.
    if (GetParam().outside)
        window.click(QPoint(8, 8));
    else
        ASSERT_TRUE(answer(false));
    settle();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(tab->isSyncing());
    EXPECT_TRUE(tab->syncButton()->isEnabled());
    EXPECT_EQ(storage.requestCount(), 0u);
    // Choosing the destination alone never creates it, so a folder here would mean a copy had
    // begun.
    EXPECT_FALSE(QFileInfo::exists(folder(QStringLiteral("copy"))));
}

INSTANTIATE_TEST_SUITE_P(Ways, CloudTabDecline,
                         ::testing::Values(DeclineCase{"cancel", false}, DeclineCase{"clickOutside", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Any storage operation puts the overlay over the tab, even one the tab did not start. Afterwards
// the tab shows no snack and no time.
TEST_F(CloudTab, AnyStorageOperationCoversTheTab)
{
    put(StorageBackend::cloud, objectPath("Anna/scan.pdf"), "scan");
    FakeFault held;
    held.method = "GET";
    held.pathPattern = objectPattern(objectPath("Anna/scan.pdf").toStdString());
    held.hold = true;
    // The held GET keeps the outside copy running until releaseHeld.
    storage.addFault(held);
    CloudSyncTab *tab = openTab();
    choose(tab, folder(QStringLiteral("mine")));

    // A copy started elsewhere, not by this tab.
    QCoro::Task<> elsewhere = drive->syncCloudTreeToDesktop(folder(QStringLiteral("other")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return storage.heldCount() == 1; }, 5000));
    settle();
    EXPECT_TRUE(tab->overlay()->isActive());
    EXPECT_EQ(tab->overlay()->text(), QStringLiteral("Syncing..."));
    // Nothing beneath the layer takes a click.
    tab->folderSelector()->browseButton()->click();
    // The count stays at the single call made by choose, so the browse click never reached the
    // chooser.
    EXPECT_EQ(dialogs.calls().size(), 1);
    EXPECT_FALSE(tab->isSyncing());

    storage.releaseHeld();
    runTask(std::move(elsewhere));
    settle();
    EXPECT_FALSE(tab->overlay()->isActive());
    EXPECT_EQ(snackText(), std::nullopt);
    EXPECT_TRUE(tab->lastSync().isEmpty());
}

// The page is deleted while its copy's GET is held. The copy still finishes and the file arrives,
// but no snack appears.
TEST_F(CloudTab, ATabClosedDuringItsCopyTakesNoOutcome)
{
    put(StorageBackend::cloud, objectPath("Anna/scan.pdf"), "scan");
    FakeFault held;
    held.method = "GET";
    held.pathPattern = objectPattern(objectPath("Anna/scan.pdf").toStdString());
    held.hold = true;
    storage.addFault(held);
    CloudSyncTab *tab = openTab();
    const QString destination = folder(QStringLiteral("copy"));
    choose(tab, destination);
    tab->syncButton()->click();
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(QTest::qWaitFor([this] { return storage.heldCount() == 1; }, 5000));

    // The main view leaves page 3.
    delete page.data();
    storage.releaseHeld();
    // The tab is gone, so the wait is on the drive's loading state.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !drive->isLoading(); }, 5000));
    settle();
    EXPECT_TRUE(QFile::exists(destination + QStringLiteral("/Anna/scan.pdf")));
    EXPECT_EQ(snackText(), std::nullopt);
}

} // namespace
