/*
 * Tests the event and research record dialogs, both shown through RecordDialogHost over a plain
 * page, with closings counting each close the host reports. Helpers open a dialog and wait for it
 * to be on top, pick a date through the date box's picker, wait for the page to be on top again,
 * and store an event record on the fake server for editing. Tests cover validation before any
 * request and the bodies sent to add-patient/ and edit-patient/. They also cover how a stored date
 * text is shown and kept, and refused or failed saves that keep the dialog open. The last group
 * closes dialogs while their request is still held.
 */
#include "records/records_fixture.h"

#include "support/log_capture.h"

#include "framework/page_route.h"
#include "model/record/record_dates.h"
#include "widgets/custom_button.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/records/date_box.h"
#include "widgets/records/desktop_add_personal_photos.h"
#include "widgets/records/desktop_add_research.h"
#include "widgets/records/record_dialog_host.h"
#include "widgets/text_montserrat.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

class FolderRecordDialogs : public RecordsWindowTest {
protected:
    // Gives the dialogs a page underneath; waitClosed treats this page being on top as the dialog
    // having closed.
    FolderRecordDialogs()
    {
        page = new QWidget;
        (void)window.navigator->push(new PageRoute(page));
        QCoreApplication::processEvents();
    }

    template<class Dialog>
    Dialog *openDialog(std::optional<ListPatientsResponseDatum> record = std::nullopt)
    {
        // The callback counts each close the host reports, whatever the outcome of the save.
        RecordDialogHost::show(page, new Dialog(std::move(record)), std::nullopt, [this] { ++closings; });
        Dialog *dialog = nullptr;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; on timeout this returns nullptr, which each caller checks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = topDialog<Dialog>()) != nullptr; }, workTimeoutMs));
        return dialog;
    }

    void pickDate(FolderRecordDialog *dialog, const QDate &date)
    {
        // Clicking the date box opens the picker as the top screen.
        dialog->dateBox()->click();
        DatePickerDialog *picker = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (picker = qobject_cast<DatePickerDialog *>(topScreen())) != nullptr; },
                                    workTimeoutMs));
        // The picker offers days from 2000-01-01 up to 2101-01-01, so stored dates outside that
        // range cannot be shown in it.
        EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
        EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2101, 1, 1));
        picker->calendar()->setSelectedDate(date);
        picker->okButton()->click();
        // The expected text comes from RecordDates, e.g. 2024-03-05 gives "5/3/2024".
        const QString text = RecordDates::registrationText(date);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->dateBox()->dateText() == text; }, workTimeoutMs));
    }

    // Done once the fixture's page is the top screen again.
    bool waitClosed()
    {
        return QTest::qWaitFor([this] { return topScreen() == page; }, workTimeoutMs);
    }

    ListPatientsResponseDatum storedEvent(const QString &date)
    {
        // The description is stored in phone_of_patient, so "Day 12" is what the dialog shows as
        // the description; folder_id ties the record to the folder of Camp.
        const qint64 id = addRecord({{"name_of_patient", "Camp"}, {"useCase", "personalPhotos"},
                                     {"phone_of_patient", "Day 12"}, {"date_of_registration", date.toStdString()},
                                     {"avatar_url", "https://cdn.example.org/camp.png"},
                                     {"folder_id", folderOf(QStringLiteral("Camp")).toStdString()}});
        // Parsed from what the server stored, as the dialog would receive it.
        return ListPatientsResponseDatum::fromJson(rest.record(id));
    }

    QWidget *page = nullptr;
    int closings = 0;
};

TEST_F(FolderRecordDialogs, AnEmptyEventShowsBothMessagesAndSendsNothing)
{
    auto *dialog = openDialog<DesktopAddPersonalPhotos>();
    ASSERT_NE(dialog, nullptr);
    // The event dialog is 490 by 650, taller than the research dialog.
    EXPECT_EQ(dialog->size(), QSize(490, 650));
    EXPECT_EQ(dialog->titleText()->text(), QStringLiteral("Add Event"));
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->nameMessage(), QStringLiteral("Please enter Event Name"));
    EXPECT_EQ(dialog->dateMessage(), QStringLiteral("Please enter Event Date"));
    // The empty date also flags the date box.
    EXPECT_TRUE(dialog->dateBox()->isFlagged());
    EXPECT_FALSE(dialog->isLoading());
    // Validation runs before any request: none has reached the server.
    EXPECT_EQ(rest.requestCount(), 0u);

    // A name of blanks, or one that cannot name a folder, is refused too.
    dialog->nameField()->setText(QStringLiteral("   "));
    // Blanks alone count as no name here, unlike in the disease dialog.
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->nameMessage(), QStringLiteral("Please enter Event Name"));
    // A name that cannot name a folder gets its own message.
    dialog->nameField()->setText(QStringLiteral(".."));
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->nameMessage(), QStringLiteral("\"..\" is not a valid name"));
    EXPECT_EQ(rest.requestCount(), 0u);
}

TEST_F(FolderRecordDialogs, AnEventIsCreatedWithItsDateAndAnEmptyDescription)
{
    auto *dialog = openDialog<DesktopAddPersonalPhotos>();
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->setText(QStringLiteral("Summer camp"));
    // Two picks: the second replaces the first.
    pickDate(dialog, QDate::currentDate());
    pickDate(dialog, QDate(2024, 3, 5));
    EXPECT_EQ(dialog->dateBox()->dateText(), QStringLiteral("5/3/2024"));
    // Pressed twice; the single add-patient/ call checked below shows that the second press is
    // ignored.
    dialog->saveButton()->click();
    dialog->saveButton()->click();
    // While saving, the dialog shows loading and disables save.
    EXPECT_TRUE(dialog->isLoading());
    EXPECT_FALSE(dialog->saveButton()->isEnabled());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastTexts().isEmpty(); }, workTimeoutMs));
    // The toast comes while the dialog is still open.
    EXPECT_EQ(topDialog<DesktopAddPersonalPhotos>(), dialog);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("Event Added: Event added successfully")});
    ASSERT_TRUE(waitClosed());
    ASSERT_EQ(restCalls("add-patient/"), 1);
    const Json added = bodies("add-patient/").at(0);
    // An empty description is sent as an empty phone_of_patient.
    EXPECT_EQ(added.at("phone_of_patient"), "");
    EXPECT_EQ(added.at("date_of_registration"), "5/3/2024");
    EXPECT_EQ(added.at("useCase"), "personalPhotos");
    // The host reports the close exactly once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closings == 1; }, workTimeoutMs));
}

TEST_F(FolderRecordDialogs, ResearchIsDatedTheDayItIsSavedAndKeepsThatDate)
{
    auto *dialog = openDialog<DesktopAddResearch>();
    ASSERT_NE(dialog, nullptr);
    // No date box: research is dated on the day it is saved.
    EXPECT_EQ(dialog->size(), QSize(490, 400));
    EXPECT_EQ(dialog->dateBox(), nullptr);
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->nameMessage(), QStringLiteral("Please enter Research Title"));
    dialog->nameField()->setText(QStringLiteral("Sleep study"));
    // Saves through the method directly rather than through the button.
    dialog->saveResearch();
    ASSERT_TRUE(waitClosed());
    const Json added = bodies("add-patient/").at(0);
    // Research sends no description field at all.
    EXPECT_FALSE(added.contains("phone_of_patient"));
    EXPECT_EQ(added.at("date_of_registration"), RecordDates::registrationText(QDate::currentDate()).toStdString());

    // The one stored record, read back so it can be opened for editing.
    const qint64 id = rest.records(doctorId).at(0).at("id").get<qint64>();
    ListPatientsResponseDatum record = ListPatientsResponseDatum::fromJson(rest.record(id));
    // Set to a day other than today to show that an edit keeps the stored date instead of dating
    // the record anew.
    record.date_of_registration = QStringLiteral("5/3/2024");
    auto *edit = openDialog<DesktopAddResearch>(record);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->titleText()->text(), QStringLiteral("Edit Research"));
    edit->saveResearch();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(bodies("edit-patient/").at(0).at("date_of_registration"), "5/3/2024");
}

// One stored date text and the day the picker should open on.
struct StoredDateCase {
    const char *name;
    QString text;
    QDate opensOn; // invalid: today
};

// Prints the case by its name in gtest output.
void PrintTo(const StoredDateCase &c, std::ostream *out)
{
    *out << c.name;
}

class EventPrefill : public FolderRecordDialogs, public ::testing::WithParamInterface<StoredDateCase> {};

// The stored date text is shown and sent back as it is; the picker opens on
// it only when it names a day it offers.
TEST_P(EventPrefill, TheStoredDateIsKeptAndOpensThePickerWhenItCan)
{
    const StoredDateCase &c = GetParam();
    auto *dialog = openDialog<DesktopAddPersonalPhotos>(storedEvent(c.text));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText()->text(), QStringLiteral("Edit Event"));
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Camp"));
    // The stored phone_of_patient appears as the description.
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), QStringLiteral("Day 12"));
    // The date box shows the stored text unchanged, whatever its format.
    EXPECT_EQ(dialog->dateBox()->dateText(), c.text);
    // "5/3/2024" opens the picker on 2024-03-05; ISO text, a day that does not exist and a year
    // past the picker's range all open it on today.
    EXPECT_EQ(dialog->selectedDate(), c.opensOn.isValid() ? c.opensOn : QDate::currentDate());

    // Saving without changes sends the stored text back and keeps the avatar_url.
    dialog->saveEvent();
    ASSERT_TRUE(waitClosed());
    const Json edited = bodies("edit-patient/").at(0);
    EXPECT_EQ(edited.at("date_of_registration"), c.text.toStdString());
    EXPECT_EQ(edited.at("avatar_url"), "https://cdn.example.org/camp.png");
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("Event Updated: Event updated successfully")});
}

INSTANTIATE_TEST_SUITE_P(Dates, EventPrefill,
                         ::testing::Values(StoredDateCase{"dayMonthYear", QStringLiteral("5/3/2024"), QDate(2024, 3, 5)},
                                           StoredDateCase{"iso", QStringLiteral("2024-03-05"), QDate()},
                                           StoredDateCase{"noSuchDay", QStringLiteral("31/2/2024"), QDate()},
                                           StoredDateCase{"outOfRange", QStringLiteral("5/3/99999"), QDate()}),
                         [](const auto &info) { return std::string(info.param.name); });

// One failed save: whether it is an edit, the server's answer, and the message the dialog must
// show.
struct OutcomeCase {
    const char *name;
    bool editing;
    int status; // 200: refused
    QString message;
};

void PrintTo(const OutcomeCase &c, std::ostream *out)
{
    *out << c.name;
}

class EventNotSaved : public FolderRecordDialogs, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(EventNotSaved, SaysWhyAndStaysOpenForAnotherTry)
{
    const OutcomeCase &c = GetParam();
    std::optional<ListPatientsResponseDatum> record;
    // Editing needs a stored record and a cloud folder holding a document, so the rename has files
    // to move.
    if (c.editing) {
        record = storedEvent(QStringLiteral("5/3/2024"));
        putFolderWithDocument(StorageBackend::cloud, folderOf(QStringLiteral("Camp")));
    }
    // Chooses the endpoint the save will call.
    const std::string call = c.editing ? "edit-patient/" : "add-patient/";
    // Status 200 means the call is answered with a refusal; any other status is a failure with
    // that code.
    if (c.status == 200)
        refuseNext(call);
    else
        failNext(call, c.status);

    auto *dialog = openDialog<DesktopAddPersonalPhotos>(record);
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->setText(QStringLiteral("Summer camp"));
    // Only a new event lacks a date; the stored one already has 5/3/2024.
    if (!c.editing)
        pickDate(dialog, QDate(2024, 3, 5));
    dialog->saveEvent();
    // A rename moves the folder there and back before the dialog hears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, workTimeoutMs));
    // Refusals name the action, "Error adding event" or "Error updating event", while failures
    // show "An error occurred".
    EXPECT_EQ(dialog->generalMessage(), c.message);
    // Save stays enabled for another try, no toast appears and the dialog stays on top.
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(toastTexts().isEmpty());
    EXPECT_EQ(topDialog<DesktopAddPersonalPhotos>(), dialog);
    // A rename the server did not take leaves the documents where the
    // record points.
    if (c.editing) {
        // Nothing is left in the new name's folder, and the Camp folder still holds its marker and
        // document.
        EXPECT_TRUE(storedIn(StorageBackend::cloud, folderOf(QStringLiteral("Summer camp"))).isEmpty());
        EXPECT_EQ(storedIn(StorageBackend::cloud, folderOf(QStringLiteral("Camp"))),
                  (QStringList{QStringLiteral(".keep"), QStringLiteral("Scans/report.pdf")}));
    }

    // The name field's next change clears the message.
    dialog->nameField()->setText(QStringLiteral("Summer camp 2024"));
    // Any change to the name field clears the message.
    EXPECT_EQ(dialog->generalMessage(), std::nullopt);
}

// Refusals come with status 200; failures use 500 and 503.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, EventNotSaved,
    ::testing::Values(OutcomeCase{"addRefused", false, 200, QStringLiteral("Error adding event")},
                      OutcomeCase{"editRefused", true, 200, QStringLiteral("Error updating event")},
                      OutcomeCase{"addFailed", false, 500, QStringLiteral("An error occurred")},
                      OutcomeCase{"editFailed", true, 503, QStringLiteral("An error occurred")}),
    [](const auto &info) { return std::string(info.param.name); });

// Closed while the request runs: the record is saved, but nothing is shown.
TEST_F(FolderRecordDialogs, ClosedDuringTheSaveShowsNothingWhenItEnds)
{
    auto *dialog = openDialog<DesktopAddResearch>();
    ASSERT_NE(dialog, nullptr);
    // Becomes null when the dialog is deleted.
    const QPointer<DesktopAddResearch> guard(dialog);
    dialog->nameField()->setText(QStringLiteral("Sleep study"));
    // Holds the request so the dialog can be closed while it runs.
    holdAll("add-patient/");
    dialog->saveResearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.heldCount() == 1; }, workTimeoutMs));
    // Closing does not wait for the save: the page is on top at once.
    dialog->closeButton()->click();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(closings, 0) << "the page hears of it once the save has ended";

    // Faults are cleared before the release so only the held request goes through.
    rest.clearFaults();
    rest.releaseHeld();
    // The host reports the close only after the save has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closings == 1; }, workTimeoutMs));
    // The held request still stored the record.
    EXPECT_EQ(rest.records(doctorId).size(), 1u);
    EXPECT_TRUE(toastTexts().isEmpty());
    // Gone with its route, so its own close 400 ms after the acceptance
    // cannot run.
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), workTimeoutMs);
    // The deleted dialog's own close did not add a second report.
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(topScreen(), page);
}

// Closed while the request runs, then the save fails: nothing is shown, but
// the console still says why.
TEST_F(FolderRecordDialogs, AFailureAfterTheDialogClosedIsStillLogged)
{
    LogCapture log;
    auto *dialog = openDialog<DesktopAddResearch>();
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->setText(QStringLiteral("Sleep study"));
    // The request is held first, then answered with 500 when released.
    FakeFault heldFailure;
    heldFailure.pathPattern = ".*/add-patient/";
    heldFailure.hold = true;
    heldFailure.status = 500;
    rest.addFault(heldFailure);
    dialog->saveResearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.heldCount() == 1; }, workTimeoutMs));
    dialog->closeButton()->click();
    ASSERT_TRUE(waitClosed());

    // The held request ends with its fault's 500.
    rest.releaseHeld();
    // The host reports the close even when the save failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closings == 1; }, workTimeoutMs));
    // The error still reaches the log once, though no dialog shows it.
    EXPECT_EQ(log.linesContaining(QStringLiteral("Error saving research: ")).size(), 1);
    EXPECT_TRUE(rest.records(doctorId).empty());
    EXPECT_TRUE(toastTexts().isEmpty());
}

// The picker opens on today when the stored date text names no day it
// offers: picking today then replaces that text.
TEST_F(FolderRecordDialogs, PickingTodayReplacesAStoredDateThePickerCannotShow)
{
    auto *dialog = openDialog<DesktopAddPersonalPhotos>(storedEvent(QStringLiteral("2024-03-05")));
    ASSERT_NE(dialog, nullptr);
    // ISO text names no day the picker offers, so the picker opens on today.
    ASSERT_EQ(dialog->selectedDate(), QDate::currentDate());
    // Picking today, the day already selected, must still replace the stored text.
    pickDate(dialog, QDate::currentDate());
    dialog->saveEvent();
    ASSERT_TRUE(waitClosed());
    // The edit sends today's text, not the stored "2024-03-05".
    EXPECT_EQ(bodies("edit-patient/").at(0).at("date_of_registration"),
              RecordDates::registrationText(QDate::currentDate()).toStdString());
}

} // namespace
