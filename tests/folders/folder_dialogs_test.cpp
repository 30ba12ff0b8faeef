/*
 * Tests the folder dialogs through the app's navigator. Each dialog is pushed as a dialog route,
 * driven by clicks, key presses and date picks, and judged by its outcome, the toasts shown and
 * what the device or cloud backend stored. FolderDialogTest keeps the outcome of the most recently
 * opened dialog, so outcome() and closesWith() refer to that one. Held requests on the fake
 * database and storage servers catch a dialog in the middle of its work. They show that input is
 * checked before the lookup answers and that a second press during work starts nothing new.
 */
#include "folders/folders_fixture.h"

#include "controller/storage_layout.h"
#include "framework/dialog_route.h"
#include "support/run_task.h"
#include "support/timers_due.h"
#include "support/wait_bounds.h"
#include "utils/colors.h"
#include "view/details/create_folder.h"
#include "view/details/delete_folder.h"
#include "view/details/differing_files_dialog.h"
#include "view/details/folder_clash_dialog.h"
#include "view/details/kit/dialog_button.h"
#include "view/details/folder_color_row.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/dialog_frame.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class FolderDialogTest : public FoldersTest {
protected:
    // Shows `dialog` as the folders page does; its outcome is kept.
    template <class Dialog>
    Dialog *open(Dialog *dialog)
    {
        // Each open replaces the kept outcome, so only the latest dialog's result is observed.
        m_outcome = std::make_unique<Awaited>(window.navigator->push(new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored)));
        // Processing events once lets the route show the dialog before the test touches it.
        QCoreApplication::processEvents();
        return dialog;
    }
    const Awaited &outcome() const { return *m_outcome; }
    // Waits up to 10 s for the kept outcome, then compares its result; cancel yields a null
    // QVariant in these tests.
    bool closesWith(const QVariant &result)
    {
        return QTest::qWaitFor([this] { return m_outcome->done(); }, 10000) && m_outcome->result() == result;
    }

private:
    std::unique_ptr<Awaited> m_outcome;
};

TEST(CreateFolderDateTextTest, DayMonthAndYearWithoutLeadingZeros)
{
    // Day first, then month, then the full year, with no zero padding on day or month.
    EXPECT_EQ(CreateFolder::dateFieldText(QDate(2025, 3, 5)), QStringLiteral("5/3/2025"));
    EXPECT_EQ(CreateFolder::dateFieldText(QDate(2024, 12, 31)), QStringLiteral("31/12/2024"));
}

// A new folder starts with the first palette colour, #8f8f8f, and today's date. The name is typed
// with spaces around it and must be stored trimmed, as "Scans".
TEST_F(FolderDialogTest, CreateTrimsTheNameAndStoresTheFirstPaletteColourAndToday)
{
    useBackend(StorageBackend::device);
    auto *dialog = open(new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create, record()));
    EXPECT_EQ(dialog->boxSize(), QSize(400, 500));
    EXPECT_EQ(dialog->selectedColor().value_or(QString()), QStringLiteral("#8f8f8f"));
    EXPECT_EQ(dialog->dateText(), CreateFolder::dateFieldText(QDate::currentDate()));
    EXPECT_EQ(dialog->actionButton()->text(), QStringLiteral("Create"));

    QTest::keyClicks(dialog->nameField(), QStringLiteral("  Scans  "));
    click(dialog->actionButton());
    ASSERT_TRUE(closesWith(true));
    EXPECT_TRUE(toastMessages().contains(QStringLiteral("Folder created successfully")));
    // The device backend keeps a folder's details in .meta.json inside the folder.
    QFile meta(localPath(folderPath(QStringLiteral("Scans"))) + QStringLiteral("/.meta.json"));
    ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
    const auto stored = nlohmann::ordered_json::parse(meta.readAll().toStdString());
    EXPECT_EQ(stored.value("folderColor", ""), "#8f8f8f");
    // Only the first 10 characters of modifiedTime, the ISO date, are compared, so the time of day
    // does not matter.
    EXPECT_EQ(stored.value("modifiedTime", "").substr(0, 10), QDate::currentDate().toString(Qt::ISODate).toStdString());
}

// The folder dialogs stand in the dialog frame with its rounded corners:
// nothing is drawn at a corner, the grey title band beside it.
TEST_F(FolderDialogTest, TheDialogsHaveRoundedCorners)
{
    useBackend(StorageBackend::device);
    const QList<DialogFrame *> dialogs{
        new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create, record()),
        new DeleteFolder(QStringLiteral("Scans"), folderPath(QStringLiteral("Scans")), QStringLiteral("Scans"))};
    for (DialogFrame *dialog : dialogs) {
        open(dialog);
        // Waits until the frame has reached its box size, or the corner pixels checked below would
        // be at the wrong place.
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->isVisible() && dialog->size() == dialog->boxSize(); },
                                    workTimeoutMs));
        QImage drawn(dialog->size(), QImage::Format_ARGB32_Premultiplied);
        // A transparent canvas makes every unpainted pixel read alpha 0.
        drawn.fill(Qt::transparent);
        dialog->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        // Pixels (1,1) and (width-2, height-2) lie inside the rounded corners and must stay
        // unpainted.
        EXPECT_EQ(qAlpha(drawn.pixel(1, 1)), 0) << dialog->title().toStdString();
        EXPECT_EQ(qAlpha(drawn.pixel(dialog->width() - 2, dialog->height() - 2)), 0) << dialog->title().toStdString();
        // The middle of the title band must be drawn in brightGray.
        EXPECT_EQ(drawn.pixelColor(dialog->width() / 2, DialogFrame::titleBarHeight / 2), AppColors::brightGray)
            << dialog->title().toStdString();
    }
}

TEST_F(FolderDialogTest, NarrowWindowsGetTheSmallerBox)
{
    useBackend(StorageBackend::device);
    // In an 800 by 820 window the dialog uses a 341 by 450 box instead of the 400 by 500 box of
    // the first test.
    window.window.resize(800, 820);
    QCoreApplication::processEvents();
    auto *dialog = open(new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create, record()));
    EXPECT_EQ(dialog->boxSize(), QSize(341, 450));
}

TEST_F(FolderDialogTest, UpdateBeforeTheLookupAnswersAsksForADateAndTypingClearsIt)
{
    useBackend(StorageBackend::cloud);
    makeFolder(QStringLiteral("Scans"));
    FakeFault hold;
    hold.method = "GET";
    hold.hold = true;
    // Holding the database GET keeps the folder's details from loading, so the dialog is tested
    // before it knows its colour or date.
    database.addFault(hold);
    auto *dialog = open(new CreateFolder(QStringLiteral("Edit Folder Details"), FolderType::Update,
                                         folderPath(QStringLiteral("Scans")), QStringLiteral("Scans")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return database.heldCount() == 1; }, 5000));
    EXPECT_FALSE(dialog->selectedColor().has_value());
    EXPECT_EQ(dialog->dateField()->text(), QStringLiteral("Select Date"));
    // The storage request count is taken now, to show that the refused press sends nothing.
    const size_t writes = storage.requestCount();

    click(dialog->actionButton());
    EXPECT_EQ(dialog->dateError().value_or(QString()), QStringLiteral("Please select date"));
    EXPECT_EQ(dialog->dateMessage()->text(), QStringLiteral("Please select date"));
    EXPECT_EQ(storage.requestCount(), writes);
    // Typing any character in the name clears the date error.
    QTest::keyClicks(dialog->nameField(), QStringLiteral("s"));
    EXPECT_FALSE(dialog->dateError().has_value());
    EXPECT_EQ(dialog->dateMessage()->text(), QString());

    // Once released, the lookup fills in the stored colour and date.
    database.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->selectedColor().has_value(); }, 5000));
    EXPECT_EQ(*dialog->selectedColor(), QStringLiteral("#8f8f8f"));
    EXPECT_EQ(dialog->dateText(), QStringLiteral("5/3/2024"));
}

TEST_F(FolderDialogTest, AColourOutsideThePaletteMarksNoSwatchAndIsKept)
{
    useBackend(StorageBackend::device);
    // #6366F1 is not among the palette colours, as checked below, and saving must keep it
    // unchanged.
    makeFolder(QStringLiteral("Scans"), QStringLiteral("#6366F1"));
    auto *dialog = open(new CreateFolder(QStringLiteral("Edit Folder Details"), FolderType::Update,
                                         folderPath(QStringLiteral("Scans")), QStringLiteral("Scans")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->selectedColor().has_value(); }, 5000));
    EXPECT_EQ(*dialog->colorRow()->selected(), QStringLiteral("#6366F1"));
    EXPECT_FALSE(AppColors::folderColor().contains(*dialog->colorRow()->selected()));
    click(dialog->actionButton());
    ASSERT_TRUE(closesWith(true));
    EXPECT_EQ(storedColour(StorageBackend::device, QStringLiteral("Scans")), QStringLiteral("#6366F1"));
    EXPECT_TRUE(toastMessages().contains(QStringLiteral("Folder details edited successfully")));
}

TEST_F(FolderDialogTest, AFailureKeepsTheDialogOpenWithItsInput)
{
    // A device backend without a root makes the create fail.
    useDeviceWithoutRoot();
    auto *dialog = open(new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create, record()));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Scans"));
    click(dialog->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastMessages().isEmpty(); }, 5000));
    ASSERT_FALSE(outcome().done());
    EXPECT_EQ(toastMessages(), QStringList{QStringLiteral("Operation failed: Exception: Device root not initialized")});
    EXPECT_FALSE(outcome().done());
    // The dialog leaves its loading and busy states, so the user can try again.
    EXPECT_FALSE(dialog->isLoading());
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Scans"));
}

TEST_F(FolderDialogTest, ASecondPressWhileStoringDoesNothing)
{
    useBackend(StorageBackend::cloud);
    FakeFault hold;
    hold.method = "POST";
    hold.hold = true;
    // Holding the first POST keeps the create in progress while the second press arrives.
    storage.addFault(hold);
    auto *dialog = open(new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create, record()));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Scans"));
    click(dialog->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, 5000));
    EXPECT_TRUE(dialog->isLoading());
    click(dialog->actionButton());
    // Faults are cleared before the release so no later POST is held; the count below then shows
    // that the second press sent nothing.
    storage.clearFaults();
    storage.releaseHeld();
    ASSERT_TRUE(closesWith(true));
    int uploads = 0;
    for (const RecordedRequest &request : storage.requests())
        uploads += request.method == "POST";
    EXPECT_EQ(uploads, 1);
}

TEST_F(FolderDialogTest, ThePickerOffersTheDaysFromAugust2015ToJanuary2101)
{
    useBackend(StorageBackend::device);
    auto *dialog = open(new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create, record()));
    click(dialog->dateField());
    // Clicking the date field opens the picker as the top screen.
    auto *picker = topScreenAs<DatePickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2015, 8, 1));
    EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2101, 1, 1));
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate::currentDate());
    picker->calendar()->setSelectedDate(QDate(2025, 3, 5));
    // activated is emitted by hand after the selection is set, as a user's pick would do. The
    // picker then closes, and the dialog holds the date at midnight.
    emit picker->calendar()->activated(QDate(2025, 3, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->dateText() == QStringLiteral("5/3/2025"); }, 5000));
    EXPECT_EQ(topScreen(), dialog);
    EXPECT_EQ(dialog->selectedDate(), QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
}

TEST_F(FolderDialogTest, DeleteRemovesTheTreeAndClosesAfterThePause)
{
    useBackend(StorageBackend::device);
    makeFolder(QStringLiteral("Scans"));
    // A file two levels down shows that the delete removes the whole tree, not just an empty
    // folder.
    put(StorageBackend::device, folderPath(QStringLiteral("Scans/2024/knee.jpg")), "jpeg");
    auto *dialog = open(new DeleteFolder(QStringLiteral("Scans"), folderPath(QStringLiteral("Scans")), QStringLiteral("Scans")));
    EXPECT_EQ(dialog->boxSize(), QSize(341, 180));
    click(dialog->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(localPath(folderPath(QStringLiteral("Scans")))); }, 5000));
    // The folder disappears before the dialog closes, because the close waits for DeleteFolder's
    // pause.
    EXPECT_FALSE(outcome().done()) << "it closes only after its pause";
    ASSERT_TRUE(closesWith(true));

    // A folder already gone is deleted all the same.
    auto *again = open(new DeleteFolder(QStringLiteral("Scans"), folderPath(QStringLiteral("Scans")), QStringLiteral("Scans")));
    // Deleting a folder that is already gone still closes the dialog with true.
    click(again->actionButton());
    ASSERT_TRUE(closesWith(true));
}

TEST_F(FolderDialogTest, AFailedDeleteSaysSoAndStaysOpen)
{
    useDeviceWithoutRoot();
    auto *dialog = open(new DeleteFolder(QStringLiteral("Scans"), folderPath(QStringLiteral("Scans")), QStringLiteral("Scans")));
    click(dialog->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastMessages().isEmpty(); }, 10000));
    EXPECT_EQ(toastMessages(), QStringList{QStringLiteral("Delete failed: Exception: Device root not initialized")});
    EXPECT_FALSE(dialog->isDeleting());
    // Past the pause after which a deletion closes its dialog.
    runTimersDueWithin(std::chrono::milliseconds(DeleteFolder::closeDelayMs));
    // Even after the timers due within closeDelayMs have run, a failed delete leaves the dialog
    // open; only cancel closes it, with a null result.
    EXPECT_FALSE(outcome().done());
    click(dialog->cancelButton());
    ASSERT_TRUE(closesWith(QVariant()));
}

TEST_F(FolderDialogTest, ASecondDeletePressWhileDeletingDoesNothing)
{
    useBackend(StorageBackend::cloud);
    makeFolder(QStringLiteral("Scans"));
    FakeFault hold;
    hold.method = "GET";
    // The pattern matches listing paths ending in "/o", so the hold stops the delete at its
    // listing of the folder.
    hold.pathPattern = ".*/o";
    hold.hold = true;
    storage.addFault(hold);
    const std::string prefix = folderPath(QStringLiteral("Scans")).toStdString() + "/";
    // Counts GETs whose prefix is the folder path plus "/", that is, listings of this folder.
    const auto listings = [&] {
        int count = 0;
        for (const RecordedRequest &request : storage.requests()) {
            const auto listed = request.params.find("prefix");
            count += request.method == "GET" && listed != request.params.end() && listed->second == prefix;
        }
        return count;
    };
    // The baseline leaves out listings made before the dialog was opened.
    const int listedBefore = listings();
    auto *dialog = open(new DeleteFolder(QStringLiteral("Scans"), folderPath(QStringLiteral("Scans")), QStringLiteral("Scans")));
    click(dialog->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, 10000));
    click(dialog->actionButton());
    storage.clearFaults();
    storage.releaseHeld();
    ASSERT_TRUE(closesWith(true));
    EXPECT_FALSE(folderExists(StorageBackend::cloud, QStringLiteral("Scans")));
    // Each deletion lists the folder; the dialog has closed once its one
    // deletion ended.
    EXPECT_EQ(listings(), listedBefore + 1);
}

// However many files differ, the Replace label keeps its ends, the
// question names the first files that Replace would overwrite, and it
// keeps the size of the folder question it follows.
TEST_F(FolderDialogTest, TheDifferingFilesQuestionNamesTheCountAndItsLabelFits)
{
    // The clash dialog's card width is the reference that the differing-files card must match.
    const int clashWidth = FolderClashDialog(QStringLiteral("X-rays")).cardRect().width();
    // At most three file names are shown, then "and N more" for the rest: 12 files give three
    // names and "and 9 more", and 1234 files give "and 1231 more".
    const struct {
        int count;
        const char *question;
        const char *replace;
        QStringList lines;
    } cases[] = {
        {1, "1 file in \"X-rays\" differs from the download.", "Replace 1 file", {"2024/scan-1.pdf"}},
        {3, "3 files in \"X-rays\" differ from the download.", "Replace 3 files",
         {"2024/scan-1.pdf", "2024/scan-2.pdf", "2024/scan-3.pdf"}},
        {12, "12 files in \"X-rays\" differ from the download.", "Replace 12 files",
         {"2024/scan-1.pdf", "2024/scan-2.pdf", "2024/scan-3.pdf", "and 9 more"}},
        {1234, "1234 files in \"X-rays\" differ from the download.", "Replace 1234 files",
         {"2024/scan-1.pdf", "2024/scan-2.pdf", "2024/scan-3.pdf", "and 1231 more"}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.count);
        QStringList files;
        for (int file = 1; file <= row.count; ++file)
            files.append(QStringLiteral("2024/scan-%1.pdf").arg(file));
        auto *dialog = open(new DifferingFilesDialog(QStringLiteral("X-rays"), files));
        EXPECT_EQ(dialog->question(), QString::fromUtf8(row.question));
        EXPECT_EQ(dialog->fileLines(), row.lines);
        EXPECT_EQ(dialog->cardRect().width(), clashWidth);
        DialogButton *replace = dialog->replaceButton();
        EXPECT_EQ(replace->text(), QString::fromUtf8(row.replace));
        // A button at least as wide as the advance of its text shows the whole label, even
        // "Replace 1234 files".
        EXPECT_GE(replace->width(), QFontMetrics(replace->font()).horizontalAdvance(replace->text()));
        for (DialogButton *other : {dialog->cancelButton(), dialog->keepButton()})
            EXPECT_GE(other->width(), QFontMetrics(other->font()).horizontalAdvance(other->text())) << other->text().toStdString();
        // Cancel closes each dialog with a null result before the next case opens its own.
        click(dialog->cancelButton());
        EXPECT_TRUE(closesWith(QVariant()));
    }
}

} // namespace
