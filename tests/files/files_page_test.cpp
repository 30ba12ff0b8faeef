/*
 * End-to-end tests of the files page on the cloud fakes, on the device backend, or on both through
 * FilesOnBackend. Each test seeds files, shows the page and acts through real clicks and typing.
 * It then waits on the page, the drive and the storage before checking rows, stored files, snack
 * bars and toasts. Held faults freeze a cloud request mid-flight, so passing states such as
 * placeholders, the veil and a busy rename dialog can be observed before releaseHeld lets the
 * request finish. Scripted dialog answers are consumed in order, one per save or open prompt.
 */
#include "files/files_fixture.h"

#include "framework/page_route.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "support/wait_bounds.h"
#include "view/details/delete_file.h"
#include "view/details/desktop_patients_details_files.h"
#include "view/details/file_list_model.h"
#include "view/details/file_list_view.h"
#include "view/details/file_table_header.h"
#include "view/details/folder_empty_state.h"
#include "view/details/folder_page_header.h"
#include "view/details/folder_selection_bar.h"
#include "view/details/folder_shimmer_rows.h"
#include "view/details/kit/dialog_button.h"
#include "view/details/kit/hover_icon_button.h"
#include "view/details/kit/modern_button.h"
#include "view/details/kit/modern_checkbox.h"
#include "view/details/kit/modern_delete_dialog.h"
#include "view/details/kit/selection_button.h"
#include "view/details/update_file_name.h"
#include "widgets/search_bar.h"
#include "widgets/snack_bar.h"
#include "widgets/toast.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using Content = DesktopPatientsDetailsFiles::Content;
using Target = ModernFileCard::Target;

// A missing or unreadable file yields an empty array, which no expected content equals.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fault for the listings of the cloud: every one is a GET of ".../o".
FakeFault heldListing()
{
    // A held request waits until releaseHeld, so the page can be inspected while its listing is
    // still outstanding.
    return FakeFault{.method = "GET", .pathPattern = ".*/o$", .nth = 0, .hold = true};
}

using FilesPage = FilesTest;

// Only layout is checked here. The header, search bar, table header and list area all end 320
// pixels short of the page's right edge, and the header starts 32 pixels in.
TEST_F(FilesPage, KeepsThreeHundredTwentyPixelsFreeRightOfItsContent)
{
    useBackend(StorageBackend::device);
    putFile(QStringLiteral("scan.pdf"));
    DesktopPatientsDetailsFiles *page = showPage();
    const auto rightEdge = [page](QWidget *part) { return part->mapTo(page, QPoint(part->width(), 0)).x(); };
    const int right = page->width() - 320;
    EXPECT_EQ(rightEdge(page->header()), right);
    EXPECT_EQ(rightEdge(page->searchBar()), right);
    EXPECT_EQ(rightEdge(page->tableHeader()), right);
    EXPECT_EQ(rightEdge(page->list()->parentWidget()), right) << "the list's area";
    EXPECT_EQ(page->header()->mapTo(page, QPoint(0, 0)).x(), 32);
}

TEST_F(FilesPage, ShowsEightPlaceholdersAndVeilsOnlyAListingBeingReplaced)
{
    useBackend(StorageBackend::cloud);
    storage.addFault(heldListing());
    drive->updatePage(12, folder(), QStringLiteral("Scans"));
    // The page is pushed by hand rather than through showPage, because showPage would block until
    // the held listing finished.
    auto *page = new DesktopPatientsDetailsFiles;
    (void)window.navigator->push(new PageRoute(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, workTimeoutMs));
    // Placeholders appear first, with no veil, because nothing has been listed yet.
    QTRY_COMPARE(page->content(), Content::placeholders);
    EXPECT_EQ(page->placeholders()->rowCount(), 8);
    EXPECT_FALSE(page->isVeiled()) << "nothing listed yet";
    storage.clearFaults();
    storage.releaseHeld();
    waitForListing(page);
    EXPECT_EQ(page->content(), Content::empty);
    EXPECT_EQ(page->emptyState()->title(), QStringLiteral("No Files Yet"));
    EXPECT_EQ(page->emptyState()->line(), QStringLiteral("Upload files to get started"));
    EXPECT_EQ(page->header()->recordName(), QStringLiteral("Scans"));

    // Later listings are requested on the drive directly. The first one is released at once and
    // only lets the new file appear; the second is held, to catch the page while rows are already
    // shown.
    putFile(QStringLiteral("scan.pdf"));
    storage.addFault(heldListing());
    (void)drive->filesInFolderDesktop(folder());
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, workTimeoutMs));
    storage.clearFaults();
    storage.releaseHeld();
    waitForListing(page);
    storage.addFault(heldListing());
    (void)drive->filesInFolderDesktop(folder());
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, workTimeoutMs));
    // With rows already shown, an outstanding listing both veils the page and reports placeholders
    // as its content.
    QTRY_VERIFY(page->isVeiled());
    EXPECT_EQ(page->content(), Content::placeholders);
    storage.clearFaults();
    storage.releaseHeld();
    waitForListing(page);
    EXPECT_FALSE(page->isVeiled());
    EXPECT_EQ(rowNames(page), QStringList{QStringLiteral("scan.pdf")});
}

TEST_F(FilesPage, SearchFiltersAsTheUserTypesAndNamesAnEmptyResult)
{
    useBackend(StorageBackend::cloud);
    putFile(QStringLiteral("scan.pdf"));
    putFile(QStringLiteral("labs.txt"));
    DesktopPatientsDetailsFiles *page = showPage();
    EXPECT_EQ(page->searchBar()->hint(), QStringLiteral("Search files..."));

    // "pdf " with its trailing blank matches nothing because the filter does not trim, and the
    // empty state switches to its no-results wording.
    QTest::keyClicks(page->searchBar()->editor(), QStringLiteral("pdf "));
    EXPECT_TRUE(rowNames(page).isEmpty());
    EXPECT_EQ(page->content(), Content::empty);
    EXPECT_EQ(page->emptyState()->title(), QStringLiteral("No Results Found"));
    EXPECT_EQ(page->emptyState()->line(), QStringLiteral("Try a different search term"));

    page->searchBar()->editor()->clear();
    QTest::keyClicks(page->searchBar()->editor(), QStringLiteral("SCAN"));
    EXPECT_EQ(rowNames(page), QStringList{QStringLiteral("scan.pdf")});
}

TEST_F(FilesPage, TheHeaderBoxComparesCountsAndSelectAllTakesOnlyTheRowsShown)
{
    useBackend(StorageBackend::cloud);
    for (const char *name : {"a.pdf", "b.pdf", "c.txt", "d.txt"})
        putFile(QString::fromLatin1(name));
    DesktopPatientsDetailsFiles *page = showPage();
    // Ticking two of the four rows enters selection mode and makes the header box partial.
    clickRow(page, rowOf(page, QStringLiteral("a.pdf")), Target::checkbox);
    clickRow(page, rowOf(page, QStringLiteral("b.pdf")), Target::checkbox);
    EXPECT_TRUE(page->isSelectionMode());
    EXPECT_TRUE(page->tableHeader()->selectAllBox()->isPartial());

    // Two other files shown, two selected: ticked by the counts.
    QTest::keyClicks(page->searchBar()->editor(), QStringLiteral(".txt"));
    EXPECT_TRUE(page->tableHeader()->selectAllBox()->value());
    EXPECT_EQ(page->selectionBar()->selectAllButton()->text(), QStringLiteral("Deselect"));
    EXPECT_EQ(page->selectionBar()->countText(), QStringLiteral("2 selected"));

    // Deselect empties the selection; Select All then takes what is shown.
    clickBar(page, page->selectionBar()->selectAllButton());
    EXPECT_FALSE(page->isSelectionMode());
    click(page->tableHeader()->selectAllBox());
    // Select All took only the two .txt rows the filter shows, in listing order.
    EXPECT_EQ(page->selectedPaths().paths(), (QStringList{filePath(QStringLiteral("c.txt")),
                                                          filePath(QStringLiteral("d.txt"))}));
    page->searchBar()->editor()->clear();
    // Clearing the filter shows all four rows again, and two selected out of four makes the header
    // box partial.
    EXPECT_TRUE(page->tableHeader()->selectAllBox()->isPartial());
}

// Back returns the drive to the record that showPage set up: its page, file id, name and folder
// id.
TEST_F(FilesPage, GoBackOpensTheRecordsFolders)
{
    useBackend(StorageBackend::cloud);
    DesktopPatientsDetailsFiles *page = showPage();
    click(page->header()->backButton());
    EXPECT_EQ(drive->currentPage(), 11);
    EXPECT_EQ(drive->fileId(), record());
    EXPECT_EQ(drive->fileName(), QStringLiteral("Anna"));
    EXPECT_EQ(drive->folderId(), record());
}

TEST_P(FilesOnBackend, UploadsThePickedFilesAndTellsWhichFailed)
{
    DesktopPatientsDetailsFiles *page = showPage();
    const QString report = outsidePath(QStringLiteral("report.pdf"));
    const QString labs = outsidePath(QStringLiteral("labs.txt"));
    writeFile(report, QByteArrayLiteral("%PDF"));
    writeFile(labs, QByteArrayLiteral("Hb 13"));
    // The middle pick is a path that was never written, so its upload fails while the other two
    // are stored, and the report names it.
    fileDialogs.answer({report, outsidePath(QStringLiteral("gone.pdf")), labs});

    click(page->header()->actionButton());
    // Waits until the dialog has been asked and the upload has stopped loading, then waits for the
    // new listing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->isLoading() && !fileDialogs.calls().isEmpty(); }, workTimeoutMs));
    waitForListing(page);
    EXPECT_EQ(takeSnackBars(), QStringList{QStringLiteral("Uploaded 2 files; 1 failed: gone.pdf")});
    EXPECT_TRUE(isStored(QStringLiteral("report.pdf")));
    EXPECT_TRUE(isStored(QStringLiteral("labs.txt")));
    QStringList rows = rowNames(page);
    // Sorted, because the listing order is not part of this check.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("labs.txt"), QStringLiteral("report.pdf")}));
}

struct UploadCountCase {
    const char *name;
    QStringList stored;
    QStringList missing;
    const char *said;
};

// Prints only the case name, so gtest's parameter output stays short.
void PrintTo(const UploadCountCase &c, std::ostream *out)
{
    *out << c.name;
}

class UploadCount : public FilesTest, public ::testing::WithParamInterface<UploadCountCase> {};

// The upload's own report counts in the singular for one file.
TEST_P(UploadCount, SaysHowManyFilesWereUploaded)
{
    const UploadCountCase &c = GetParam();
    DesktopPatientsDetailsFiles *page = showPage();
    QStringList picked;
    for (const QString &name : c.stored) {
        picked.append(outsidePath(name));
        writeFile(picked.last(), QByteArrayLiteral("bytes"));
    }
    for (const QString &name : c.missing)
        picked.append(outsidePath(name));
    fileDialogs.answer(picked);

    click(page->header()->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->isLoading() && !fileDialogs.calls().isEmpty(); }, workTimeoutMs));
    waitForListing(page);
    EXPECT_EQ(takeSnackBars(), QStringList{QString::fromUtf8(c.said)});
}

INSTANTIATE_TEST_SUITE_P(
    Counts, UploadCount,
    ::testing::Values(UploadCountCase{"one", {"report.pdf"}, {}, "Uploaded 1 file successfully"},
                      UploadCountCase{"two", {"report.pdf", "labs.txt"}, {}, "Uploaded 2 files successfully"},
                      UploadCountCase{"oneAndAFailure", {"report.pdf"}, {"gone.pdf"}, "Uploaded 1 file; 1 failed: gone.pdf"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_P(FilesOnBackend, ADownloadIsSavedCancelledOrFailedAndSaysSoAsSuch)
{
    putFile(QStringLiteral("scan.pdf"), QByteArrayLiteral("%PDF-1.7 scan"));
    DesktopPatientsDetailsFiles *page = showPage();
    // The cloud path adds its own "File saved" bar before the page's success bar; the device path
    // shows only the success bar.
    const bool onCloud = backend == StorageBackend::cloud;
    const auto waitForDownload = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->isDownloading() && !drive->isLoading(); }, workTimeoutMs));
    };

    const QString saved = outsidePath(QStringLiteral("saved.pdf"));
    fileDialogs.answer({saved});
    // A click on the row itself downloads just like the download button, and the saved copy is
    // then handed to the opener.
    clickRow(page, 0, Target::row);
    waitForDownload();
    EXPECT_EQ(contentsOf(saved), QByteArrayLiteral("%PDF-1.7 scan"));
    EXPECT_EQ(opener.openedPaths(), QStringList{saved});
    const QStringList savedBars = onCloud ? QStringList{QStringLiteral("File saved: scan.pdf"),
                                                        QStringLiteral("File downloaded successfully")}
                                          : QStringList{QStringLiteral("File downloaded successfully")};
    EXPECT_EQ(takeSnackBars(), savedBars);
    // The save dialog suggests the stored file's name.
    EXPECT_EQ(fileDialogs.calls().last().text, QStringLiteral("scan.pdf"));

    waitForListing(page);
    const QString cancelled = outsidePath(QStringLiteral("cancelled.pdf"));
    // A cancelled save writes nothing, shows nothing and opens nothing, so the opener still holds
    // only the first path.
    fileDialogs.cancel();
    clickRow(page, 0, Target::download);
    waitForDownload();
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(takeSnackBars(), QStringList());
    EXPECT_EQ(opener.openedPaths().size(), 1);

    waitForListing(page);
    const QString failed = outsidePath(QStringLiteral("failed.pdf"));
    fileDialogs.answer({failed});
    // Failure is forced per backend: a 500 for the object's GET on the cloud, a removed file on
    // the device.
    if (onCloud)
        storage.addFault({.method = "GET", .pathPattern = objectPattern(filePath("scan.pdf").toStdString()), .status = 500});
    else
        ASSERT_TRUE(QFile::remove(localPath(filePath(QStringLiteral("scan.pdf")))));
    clickRow(page, 0, Target::download);
    waitForDownload();
    EXPECT_FALSE(QFile::exists(failed));
    const QStringList failedBars = takeSnackBars();
    ASSERT_EQ(failedBars.size(), 1) << failedBars.join(" | ").toStdString();
    // Only the prefix is checked, because the reason differs between backends.
    EXPECT_TRUE(failedBars.first().startsWith(QStringLiteral("Download failed: "))) << failedBars.first().toStdString();
    EXPECT_EQ(opener.openedPaths().size(), 1);
}

// The doctor reads which file failed and what the storage answered, never
// the request's address.
TEST_F(FilesPage, AFailedCloudDownloadNamesTheFileAndTheAnswer)
{
    useBackend(StorageBackend::cloud);
    // The name, apostrophe and blank included, must appear unaltered in the message.
    putFile(QStringLiteral("Marta's scan.pdf"));
    DesktopPatientsDetailsFiles *page = showPage();
    fileDialogs.answer({outsidePath(QStringLiteral("scan.pdf"))});
    storage.addFault(
        {.method = "GET", .pathPattern = objectPattern(filePath("Marta's scan.pdf").toStdString()), .status = 500});

    clickRow(page, 0, Target::download);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isDownloading() && !drive->isLoading(); }, workTimeoutMs));
    EXPECT_EQ(takeSnackBars().join(QStringLiteral(" | ")).toStdString(),
              "Download failed: The storage server answered 500 for \"Marta's scan.pdf\"");
}

TEST_F(FilesPage, ACutCloudDownloadLeavesNoFile)
{
    useBackend(StorageBackend::cloud);
    const QByteArray bytes(256 * 1024, 'x');
    putFile(QStringLiteral("scan.tiff"), bytes);
    DesktopPatientsDetailsFiles *page = showPage();
    // The fault cuts the object body after a third of its 262144 bytes (87381), so the download
    // breaks partway. The test then checks that the destination folder holds no partial or
    // leftover file at all.
    storage.addFault({.method = "GET",
                      .pathPattern = objectPattern(filePath("scan.tiff").toStdString()),
                      .nth = 1,
                      .cutAfterBytes = size_t(bytes.size() / 3)});
    fileDialogs.answer({outsidePath(QStringLiteral("scan.tiff"))});

    clickRow(page, 0, Target::download);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isDownloading() && !drive->isLoading(); }, workTimeoutMs));
    EXPECT_FALSE(QFile::exists(outsidePath(QStringLiteral("scan.tiff"))));
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    const QStringList bars = takeSnackBars();
    ASSERT_EQ(bars.size(), 1) << bars.join(" | ").toStdString();
    EXPECT_TRUE(bars.first().startsWith(QStringLiteral("Download failed: ")));
    EXPECT_TRUE(opener.openedPaths().isEmpty());
}

TEST_F(FilesPage, ADeviceDownloadRefusesTheStoredFileAsItsDestination)
{
    backend = StorageBackend::device;
    useBackend(backend);
    putFile(QStringLiteral("scan.pdf"), QByteArrayLiteral("original"));
    DesktopPatientsDetailsFiles *page = showPage();
    const QString stored = localPath(filePath(QStringLiteral("scan.pdf")));
    // The save dialog answers with the stored file's own local path. The download must refuse it,
    // keep the original bytes and open nothing.
    fileDialogs.answer({stored});

    clickRow(page, 0, Target::download);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isDownloading(); }, workTimeoutMs));
    EXPECT_EQ(takeSnackBars(),
              QStringList{QStringLiteral("Download failed: Exception: The file cannot be saved over itself")});
    EXPECT_EQ(contentsOf(stored), QByteArrayLiteral("original"));
    EXPECT_TRUE(opener.openedPaths().isEmpty());
}

TEST_P(FilesOnBackend, BulkDownloadCountsOnlySavedFilesAndNamesUnlistedOnesUnknown)
{
    putFile(QStringLiteral("a.pdf"), QByteArrayLiteral("A"));
    putFile(QStringLiteral("b.pdf"), QByteArrayLiteral("B"));
    DesktopPatientsDetailsFiles *page = showPage();
    // Stored after the listing: selected, yet not among the rows.
    putFile(QStringLiteral("late.pdf"), QByteArrayLiteral("L"));
    clickRow(page, rowOf(page, QStringLiteral("a.pdf")), Target::checkbox);
    clickRow(page, rowOf(page, QStringLiteral("b.pdf")), Target::checkbox);
    // The late file has no row to click, so it is selected by its path.
    page->_toggleSelection(filePath(QStringLiteral("late.pdf")));
    // One answer per prompt, in order: a.pdf saves, b.pdf is cancelled, late.pdf saves.
    fileDialogs.answer({outsidePath(QStringLiteral("a.pdf"))});
    fileDialogs.cancel();
    fileDialogs.answer({outsidePath(QStringLiteral("late.pdf"))});

    clickBar(page, page->selectionBar()->downloadButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isDownloading() && !drive->isLoading(); }, workTimeoutMs));
    QStringList suggested;
    for (const FakeFileDialogs::Call &call : fileDialogs.calls())
        suggested.append(call.text);
    // Prompts follow the selection order. The unlisted file's prompt suggests "Unknown" because
    // the page has no listed name for it, yet its bytes are still saved.
    EXPECT_EQ(suggested, (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QStringLiteral("Unknown")}));
    EXPECT_EQ(contentsOf(outsidePath(QStringLiteral("a.pdf"))), QByteArrayLiteral("A"));
    EXPECT_EQ(contentsOf(outsidePath(QStringLiteral("late.pdf"))), QByteArrayLiteral("L"));
    QStringList bars = takeSnackBars();
    // The cloud's per-file "File saved" bars are dropped so one expectation fits both backends.
    // The cancelled file is not counted in "Downloaded 2 files".
    bars.removeIf([](const QString &bar) { return bar.startsWith(QStringLiteral("File saved: ")); });
    EXPECT_EQ(bars, QStringList{QStringLiteral("Downloaded 2 files successfully")});
    // A finished bulk download leaves selection mode.
    EXPECT_FALSE(page->isSelectionMode());
    // The device's saved files are not opened one by one.
    EXPECT_EQ(opener.openedPaths().size(), backend == StorageBackend::cloud ? 2 : 0);
}

TEST_P(FilesOnBackend, ABulkDownloadStopsAtAFailureAndKeepsTheSelection)
{
    putFile(QStringLiteral("a.pdf"), QByteArrayLiteral("A"));
    DesktopPatientsDetailsFiles *page = showPage();
    // gone.pdf is selected first and was never stored, so the bulk download fails on it. a.pdf,
    // selected after it, is never saved, and both paths stay selected.
    page->_toggleSelection(filePath(QStringLiteral("gone.pdf")));
    clickRow(page, 0, Target::checkbox);
    fileDialogs.answer({outsidePath(QStringLiteral("a.pdf"))});

    clickBar(page, page->selectionBar()->downloadButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isDownloading() && !drive->isLoading(); }, workTimeoutMs));
    const QStringList bars = takeSnackBars();
    ASSERT_EQ(bars.size(), 1) << bars.join(" | ").toStdString();
    EXPECT_TRUE(bars.first().startsWith(QStringLiteral("Download failed: ")));
    EXPECT_FALSE(QFile::exists(outsidePath(QStringLiteral("a.pdf"))));
    EXPECT_EQ(page->selectedPaths().size(), 2);
}

TEST_P(FilesOnBackend, RenamesAFileThroughTheDialogKeepingItsExtension)
{
    putFile(QStringLiteral("Scan.PDF"), QByteArrayLiteral("scan"));
    DesktopPatientsDetailsFiles *page = showPage();
    clickRow(page, 0, Target::rename);
    auto *dialog = topScreenAs<UpdateFileName>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Rename File"));
    // The prefill drops the extension, and the typed "notes" is stored as "notes.PDF", keeping the
    // original extension's case.
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Scan"));
    dialog->nameField()->selectAll();
    QTest::keyClicks(dialog->nameField(), QStringLiteral("notes"));
    click(dialog->actionButton());

    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == page; }, workTimeoutMs));
    waitForListing(page);
    EXPECT_TRUE(toastMessages().contains(QStringLiteral("File name updated")));
    EXPECT_TRUE(isStored(QStringLiteral("notes.PDF")));
    EXPECT_FALSE(isStored(QStringLiteral("Scan.PDF")));
    EXPECT_EQ(rowNames(page), QStringList{QStringLiteral("notes.PDF")});
}

TEST_F(FilesPage, TheRenameDialogStoresNothingUnchangedRefusesHostileNamesAndStaysOpenOnAFailure)
{
    useBackend(StorageBackend::cloud);
    putFile(QStringLiteral("x.pdf"));
    putFile(QStringLiteral("notes.pdf"));
    DesktopPatientsDetailsFiles *page = showPage();
    // Counts every request other than a GET that the fake storage has seen. This shows that
    // unchanged or refused names send no write.
    const auto writes = [&] {
        int count = 0;
        for (const RecordedRequest &request : storage.requests())
            count += request.method != "GET" ? 1 : 0;
        return count;
    };
    const int before = writes();

    clickRow(page, rowOf(page, QStringLiteral("x.pdf")), Target::rename);
    auto *dialog = topScreenAs<UpdateFileName>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("x"));
    // Submitting the unchanged prefill closes the dialog without a write and leaves the file in
    // place.
    click(dialog->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == page; }, workTimeoutMs));
    EXPECT_EQ(writes(), before);
    EXPECT_TRUE(isStored(QStringLiteral("x.pdf")));

    waitForListing(page);
    clickRow(page, rowOf(page, QStringLiteral("x.pdf")), Target::rename);
    dialog = topScreenAs<UpdateFileName>();
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->selectAll();
    QTest::keyClicks(dialog->nameField(), QStringLiteral("../x"));
    // Validation runs as the user types: the error shows before submitting, and submitting keeps
    // the dialog on top.
    EXPECT_TRUE(dialog->nameError().has_value());
    EXPECT_FALSE(dialog->nameMessage()->text().isEmpty());
    click(dialog->actionButton());
    EXPECT_EQ(topScreen(), dialog);
    dialog->nameField()->clear();
    QTest::keyClicks(dialog->nameField(), QStringLiteral(" "));
    EXPECT_EQ(dialog->nameMessage()->text(), QStringLiteral("Please enter File Name"));
    EXPECT_EQ(writes(), before);

    // Another file's name is refused by the store; the dialog stays.
    dialog->nameField()->clear();
    QTest::keyClicks(dialog->nameField(), QStringLiteral("notes"));
    EXPECT_FALSE(dialog->nameError().has_value());
    click(dialog->actionButton());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList messages = toastMessages();
            return std::any_of(messages.cbegin(), messages.cend(),
                               [](const QString &m) { return m.startsWith(QStringLiteral("Rename failed: ")); });
        },
        workTimeoutMs));
    EXPECT_EQ(topScreen(), dialog);
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("notes"));
    // After a failed rename the dialog is usable again, with the typed name kept.
    EXPECT_TRUE(dialog->actionButton()->isEnabled());
    EXPECT_TRUE(isStored(QStringLiteral("x.pdf")));

    // While a rename runs, Update does nothing.
    storage.addFault({.method = "GET", .pathPattern = objectPattern(filePath("y.pdf").toStdString()), .hold = true});
    dialog->nameField()->clear();
    QTest::keyClicks(dialog->nameField(), QStringLiteral("y"));
    click(dialog->actionButton());
    // The request for y.pdf's object is held, so the dialog is caught while its rename is loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, workTimeoutMs));
    EXPECT_TRUE(dialog->isLoading());
    EXPECT_FALSE(dialog->actionButton()->isEnabled());
    // A press while the rename runs ends at once and asks nothing.
    (void)dialog->_submit();
    // Still one held request: the second submit sent nothing.
    EXPECT_EQ(storage.heldCount(), 1);
    storage.clearFaults();
    storage.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == page; }, workTimeoutMs));
    waitForListing(page);
    EXPECT_TRUE(isStored(QStringLiteral("y.pdf")));
    EXPECT_FALSE(isStored(QStringLiteral("x.pdf")));
}

// A rename onto a name the folder holds names that file and its folder as
// the doctor knows them, never the storage path, on one line (a separator
// the name checks let through written as an escape), and the error toast
// holds the whole text: its box grows to every line of the message.
TEST_P(FilesOnBackend, ARenameOntoATakenNameSaysSoWholeInItsToast)
{
    // Each case names an existing file to rename onto. In the expected text, each separator is
    // written as a backslash-u escape.
    const struct {
        const char *label;
        const char16_t *taken;
        const char *shown;
    } cases[] = {
        {"plain", u"Blood test results March", "Blood test results March"},
        {"line separator", u"Blood\u2028results", "Blood\\u2028results"},
        {"paragraph separator", u"Blood\u2029results", "Blood\\u2029results"},
    };
    putFile(QStringLiteral("x.pdf"));
    for (const auto &row : cases)
        putFile(QString::fromUtf16(row.taken) + QStringLiteral(".pdf"));
    DesktopPatientsDetailsFiles *page = showPage();
    clickRow(page, rowOf(page, QStringLiteral("x.pdf")), Target::rename);
    auto *dialog = topScreenAs<UpdateFileName>();
    ASSERT_NE(dialog, nullptr);
    QStringList earlier; // the messages of the rows before
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        const QString expected = QStringLiteral("Rename failed: Exception: \"%1.pdf\" already exists in \"Scans\"")
                                     .arg(QString::fromUtf8(row.shown));
        // Each round waits for the previous rename to finish before typing the next name.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, workTimeoutMs));
        dialog->nameField()->setText(QString::fromUtf16(row.taken));
        click(dialog->actionButton());

        Toast *toast = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (Toast *shown : window.overlay->findChildren<Toast *>()) {
                    const QString message = shown->content().message.trimmed();
                    // Only a rename failure not seen in an earlier round counts, because older
                    // toasts may still be on the overlay.
                    if (message.startsWith(QStringLiteral("Rename failed: ")) && !earlier.contains(message))
                        toast = shown;
                }
                return toast != nullptr;
            },
            workTimeoutMs));
        const QString message = toast->content().message;
        EXPECT_EQ(message.trimmed(), expected);
        // The record's storage path must not appear in the text.
        EXPECT_FALSE(message.contains(record()));
        // The toast's fonts, its padding above and below (10) and the gap
        // between its lines (2).
        QFont titleFont = toast->font();
        titleFont.setPixelSize(16);
        titleFont.setWeight(QFont::Medium);
        QFont messageFont = toast->font();
        messageFont.setPixelSize(14);
        // The message is measured word-wrapped at the toast's width. The toast must be tall enough
        // for both paddings, the title line, the gap and every wrapped line.
        const QRectF lines
            = QFontMetricsF(messageFont).boundingRect(QRectF(0, 0, toast->width(), 1e6), Qt::TextWordWrap, message);
        EXPECT_LE(lines.width(), toast->width());
        EXPECT_LE(2 * 10 + QFontMetricsF(titleFont).height() + 2 + lines.height(), toast->height());
        // The toast's width stays fixed at 300, so a long message grows it in height only.
        EXPECT_EQ(toast->width(), 300);
        EXPECT_TRUE(isStored(QStringLiteral("x.pdf")));
        earlier.append(message.trimmed());
    }
}

TEST_P(FilesOnBackend, DeletesOneFileAfterBothQuestions)
{
    putFile(QStringLiteral("scan.pdf"));
    DesktopPatientsDetailsFiles *page = showPage();
    clickRow(page, 0, Target::remove);
    auto *question = topScreenAs<ModernDeleteDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title(), QStringLiteral("Delete File?"));
    // A single delete asks twice: first this question naming the file, then a second dialog. The
    // delete runs only after both.
    EXPECT_EQ(question->question(), QStringLiteral("This will permanently delete scan.pdf. This action cannot be undone."));
    click(question->deleteButton());
    auto *dialog = topScreenAs<DeleteFile>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Are you sure ?"));
    EXPECT_EQ(dialog->bodyText(), QStringLiteral("Delete scan.pdf"));
    click(dialog->actionButton());

    // The page tells the outcome once the dialog has gone, then lists again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == page && SnackBar::current(&window.window); }, workTimeoutMs));
    waitForListing(page);
    EXPECT_EQ(takeSnackBars(), QStringList{QStringLiteral("File deleted successfully")});
    EXPECT_FALSE(isStored(QStringLiteral("scan.pdf")));
    EXPECT_EQ(page->content(), Content::empty);
}

TEST_F(FilesPage, AFailingSingleDeleteSaysSo)
{
    useBackend(StorageBackend::cloud);
    putFile(QStringLiteral("scan.pdf"));
    DesktopPatientsDetailsFiles *page = showPage();
    // Every DELETE fails with a 500 and an error body. The page reports it, and the file stays
    // stored and listed.
    storage.addFault({.method = "DELETE", .pathPattern = ".*", .status = 500, .body = R"({"error":{"code":500}})"});
    clickRow(page, 0, Target::remove);
    click(topScreenAs<ModernDeleteDialog>()->deleteButton());
    click(topScreenAs<DeleteFile>()->actionButton());

    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == page && SnackBar::current(&window.window); }, workTimeoutMs));
    waitForListing(page);
    const QStringList bars = takeSnackBars();
    ASSERT_EQ(bars.size(), 1) << bars.join(" | ").toStdString();
    EXPECT_TRUE(bars.first().startsWith(QStringLiteral("Delete failed: "))) << bars.first().toStdString();
    EXPECT_TRUE(isStored(QStringLiteral("scan.pdf")));
    EXPECT_EQ(rowNames(page), QStringList{QStringLiteral("scan.pdf")});
}

TEST_P(FilesOnBackend, BulkDeleteGoesPastAFailingFileReportsBothAndReloads)
{
    for (const char *name : {"a.pdf", "b.pdf", "c.pdf"})
        putFile(QString::fromLatin1(name));
    DesktopPatientsDetailsFiles *page = showPage();
    // With nothing selected, the header box selects all three rows.
    click(page->tableHeader()->selectAllBox());
    ASSERT_EQ(page->selectedPaths().size(), 3);
    // b.pdf is made to fail: a 500 for its DELETE on the cloud, a directory in its place on the
    // device.
    if (backend == StorageBackend::cloud) {
        storage.addFault({.method = "DELETE", .pathPattern = objectPattern(filePath("b.pdf").toStdString()),
                          .status = 500, .body = R"({"error":{"code":500}})"});
    } else {
        // A folder where the file was: it is no file to delete.
        const QString local = localPath(filePath(QStringLiteral("b.pdf")));
        ASSERT_TRUE(QFile::remove(local));
        ASSERT_TRUE(QDir().mkpath(local + QStringLiteral("/inside")));
    }

    clickBar(page, page->selectionBar()->deleteButton());
    auto *question = topScreenAs<ModernDeleteDialog>();
    ASSERT_NE(question, nullptr);
    // The bulk question gives the count instead of a name. It is the only confirmation before the
    // delete starts.
    EXPECT_EQ(question->title(), QStringLiteral("Delete 3 Files?"));
    EXPECT_EQ(question->question(),
              QStringLiteral("This will permanently delete 3 selected files. This action cannot be undone."));
    click(question->deleteButton());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isSelectionMode(); }, workTimeoutMs));
    waitForListing(page);
    const QStringList bars = takeSnackBars();
    // Successes and failures come as two bars, in that order, and the delete went on past b.pdf to
    // remove c.pdf.
    ASSERT_EQ(bars.size(), 2) << bars.join(" | ").toStdString();
    EXPECT_EQ(bars[0], QStringLiteral("2 files deleted"));
    EXPECT_TRUE(bars[1].startsWith(QStringLiteral("1 failed: "))) << bars[1].toStdString();
    EXPECT_FALSE(isStored(QStringLiteral("a.pdf")));
    EXPECT_FALSE(isStored(QStringLiteral("c.pdf")));
    EXPECT_FALSE(rowNames(page).contains(QStringLiteral("a.pdf")));
    EXPECT_FALSE(rowNames(page).contains(QStringLiteral("c.pdf")));
    // On the device b.pdf is now a folder, so only the cloud case checks the remaining row.
    if (backend == StorageBackend::cloud) {
        EXPECT_EQ(rowNames(page), QStringList{QStringLiteral("b.pdf")});
    }
}

// Each FilesOnBackend test runs once per backend and is named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, FilesOnBackend, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

} // namespace
