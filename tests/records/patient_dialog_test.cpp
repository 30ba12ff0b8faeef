/*
 * Tests the patient dialog against the records fixture's fake server and storage. Each test shows
 * the dialog over a blank page pushed onto the window's navigator, sets its fields, and then
 * checks its messages, its busy state, the requests sent and their bodies, the toasts and whether
 * it closed. `openDialog` returns only after the dialog's own disease-list load has ended, because
 * choosing a disease needs the shared list that `drive` holds. Closing counts as the blank page
 * being the top screen again. A save that ends without closing is seen through `isLoading`.
 */
#include "records/records_fixture.h"

#include "support/log_capture.h"

#include "framework/page_route.h"
#include "model/record/record_dates.h"
#include "widgets/catalogue/desktop_add_diseases.h"
#include "widgets/custom_button.h"
#include "widgets/custom_drop_down_with_search.h"
#include "widgets/custom_textfield.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/drop_down_list_layer.h"
#include "widgets/records/avatar_picker.h"
#include "widgets/records/date_box.h"
#include "widgets/records/desktop_add_patients.h"
#include "widgets/records/record_dialog_host.h"
#include "widgets/text_montserrat.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Field = DesktopAddPatients::Field;
using Json = nlohmann::ordered_json;

// A fresh page per test gives the dialog something to sit over, and `closings` counts the close
// callbacks `openDialog` hands to the dialog host.
class PatientDialog : public RecordsWindowTest {
protected:
    PatientDialog()
    {
        // `waitClosed` compares the top screen with this page, so the page must be pushed before
        // any dialog opens.
        page = new QWidget;
        (void)window.navigator->push(new PageRoute(page));
        // Lets the navigator finish the push before the test shows anything over the page.
        QCoreApplication::processEvents();
    }

    // The dialog in its box, as the record pages show it, once its disease
    // list has loaded.
    DesktopAddPatients *openDialog(std::optional<ListPatientsResponseDatum> record = std::nullopt)
    {
        // Counting the loads first lets the wait below tell this dialog's load from earlier ones:
        // with 1 call already made, it waits for a 2nd and for nothing left in flight.
        const int loads = restCalls("list-disease/");
        // The close callback only bumps `closings`, so a test can tell that the host's close path
        // ran, and how often.
        RecordDialogHost::show(page, new DesktopAddPatients(std::move(record)), DesktopAddPatients::boxSize,
                               [this] { ++closings; });
        DesktopAddPatients *dialog = nullptr;
        // The predicate stores the top dialog as it looks, so `dialog` stays null if none appears
        // and callers' `ASSERT_NE` stops the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = topDialog<DesktopAddPatients>()) != nullptr; }, workTimeoutMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return restCalls("list-disease/") > loads && rest.inFlight() == 0; },
                                    workTimeoutMs));
        // Gives the finished load's queued events a turn before the test touches the form.
        QCoreApplication::processEvents();
        return dialog;
    }

    // Sets the text directly rather than typing keys; the dialog's per-field checks still react,
    // as the message tests show.
    static void type(CustomTextfield *field, const QString &text)
    {
        field->setText(text);
    }

    void chooseDisease(DesktopAddPatients *dialog, int row)
    {
        // Row `row` exists only once the shared list has more than `row` entries; row 0 needs one
        // disease loaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return drive->diseaseList().size() > row; }, workTimeoutMs));
        dialog->diseasePicker()->openList();
        DropDownListLayer *layer = dialog->diseasePicker()->listLayer();
        ASSERT_NE(layer, nullptr);
        // Clicks the row's widget in the opened layer, as a mouse choice would.
        layer->rows().at(row)->click();
    }


    static void chooseSex(DesktopAddPatients *dialog, int index)
    {
        // `setCurrentIndex` alone does not emit `activated`, which Qt keeps for user choices, so
        // the helper emits it for the dialog to take the choice; index 1 ends up sent as "Female".
        dialog->sexBox()->setCurrentIndex(index);
        emit dialog->sexBox()->activated(index);
    }

    // A form that passes every check.
    void fillIn(DesktopAddPatients *dialog, const QString &name)
    {
        // Each value passes its check: ten digits for the phone, 35 under the age limit, and 5
        // March 2024, which the save sends as "5/3/2024".
        type(dialog->nameField(), name);
        type(dialog->phoneField(), QStringLiteral("0151234567"));
        chooseDisease(dialog, 0);
        pickDate(dialog->dateBox(), QDate(2024, 3, 5));
        type(dialog->ageField(), QStringLiteral("35"));
        chooseSex(dialog, 1);
    }

    bool waitClosed()
    {
        // The dialog has closed once the blank page is again the top screen.
        return QTest::qWaitFor([this] { return topScreen() == page; }, workTimeoutMs);
    }

    // A patient the server holds, registered on `date`.
    ListPatientsResponseDatum storedPatient(const QString &name, const QString &date)
    {
        // The disease is created on the fake server first, so the record can point at a real
        // disease id.
        Disease asthma;
        asthma.id = rest.addDisease(doctorId, "Asthma");
        asthma.title = QStringLiteral("Asthma");
        ListPatientsResponseDatum record;
        record.name_of_patient = name;
        record.phone_of_patient = QStringLiteral("0151234567");
        record.disease = asthma;
        record.date_of_registration = date;
        record.age = 35;
        record.sex = QStringLiteral("Female");
        // The folder comes from the name, as for a new patient, and the server copy carries the
        // same folder id.
        record.folder_id = folderOf(name);
        // The server copy matches the returned struct field for field, and its id comes back from
        // `addRecord`.
        record.id = addRecord({{"name_of_patient", name.toStdString()}, {"phone_of_patient", "0151234567"},
                               {"disease", *asthma.id}, {"date_of_registration", date.toStdString()}, {"age", 35},
                               {"sex", "Female"}, {"folder_id", record.folder_id->toStdString()}});
        return record;
    }

    // Submits and waits for the save's end, closed or not.
    void submitAndWait(DesktopAddPatients *dialog)
    {
        // The dialog may close and be deleted during the save; the `QPointer` turns null then, so
        // the wait ends on either a vanished dialog or one no longer busy.
        const QPointer<DesktopAddPatients> guard(dialog);
        dialog->submitButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isLoading(); }, workTimeoutMs));
    }

    QWidget *page = nullptr;
    int closings = 0;
};

TEST_F(PatientDialog, AnEmptySubmitShowsEveryMessageAndSendsNothing)
{
    DesktopAddPatients *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText()->text(), QStringLiteral("Add Patient"));
    // An untouched form: every required field should refuse at once, before anything is sent.
    dialog->submitButton()->click();

    EXPECT_EQ(dialog->message(Field::name), QStringLiteral("Please enter Name"));
    EXPECT_EQ(dialog->message(Field::phone), QStringLiteral("Please enter Phone Number"));
    EXPECT_EQ(dialog->message(Field::age), QStringLiteral("Please enter Age"));
    EXPECT_EQ(dialog->message(Field::date), QStringLiteral("Please enter Date of Registration"));
    EXPECT_EQ(dialog->message(Field::disease), QStringLiteral("Please select Disease"));
    EXPECT_EQ(dialog->message(Field::sex), QStringLiteral("Please select Sex"));
    EXPECT_FALSE(dialog->isLoading());
    EXPECT_EQ(restCalls("add-patient/"), 0);
    // Nothing reached the server and nothing was written to storage.
    EXPECT_TRUE(storage.tree().empty());
}

TEST_F(PatientDialog, FieldsAreCheckedWhileTyping)
{
    DesktopAddPatients *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // 101 is over the limit, so the age message appears while typing.
    type(dialog->ageField(), QStringLiteral("101"));
    EXPECT_EQ(dialog->message(Field::age), QStringLiteral("Age should be less than 100"));
    type(dialog->ageField(), QStringLiteral("10a"));
    // "10a" is no number, so the earlier message stays rather than being replaced or cleared.
    EXPECT_EQ(dialog->message(Field::age), QStringLiteral("Age should be less than 100")) << "kept while no number";
    // "0" is a number under the limit, so the message clears.
    type(dialog->ageField(), QStringLiteral("0"));
    EXPECT_EQ(dialog->message(Field::age), std::nullopt);
    type(dialog->phoneField(), QStringLiteral("12345"));
    EXPECT_EQ(dialog->message(Field::phone),
              QStringLiteral("Phone number should be 10 digits \nand should not start with 0"));
    type(dialog->nameField(), QStringLiteral("A"));
    // Emptying a field that held text gives the typing-time wording "Patient Name", not the submit
    // wording "Name".
    type(dialog->nameField(), QString());
    EXPECT_EQ(dialog->message(Field::name), QStringLiteral("Please enter Patient Name"));
    // The picker opens on today, and today is a choice of its own.
    pickDate(dialog->dateBox(), QDate::currentDate());
    // Day/month/year without padding: 5 March 2024 shows as "5/3/2024".
    pickDate(dialog->dateBox(), QDate(2024, 3, 5));
    EXPECT_EQ(dialog->dateText(), QStringLiteral("5/3/2024"));
}

// Two presses make one record; the dialog closes itself and says so.
TEST_F(PatientDialog, ASaveCreatesOneRecordAndClosesWithTheToast)
{
    // The disease exists before the dialog opens, so its opening load brings row 0 for `fillIn`.
    rest.addDisease(doctorId, "Asthma");
    DesktopAddPatients *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // The leading space is trimmed before sending, as the body check below expects.
    fillIn(dialog, QStringLiteral(" Anna Lopez"));
    dialog->submitButton()->click();
    // The second press comes while the first save is busy and must send nothing: exactly one
    // add-patient call is expected.
    dialog->submitButton()->click();
    EXPECT_TRUE(dialog->isLoading());

    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(restCalls("add-patient/"), 1);
    const Json added = bodies("add-patient/").at(0);
    EXPECT_EQ(added.at("name_of_patient"), "Anna Lopez");
    EXPECT_EQ(added.at("date_of_registration"), "5/3/2024");
    EXPECT_EQ(added.at("sex"), "Female");
    EXPECT_EQ(added.at("age"), 35);
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("Successful: Patient added Successfully"))) << toastTexts().join(' ').toStdString();
    // The close callback may run after the page is back on top, so it gets its own wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closings == 1; }, 2000));
}

TEST_F(PatientDialog, ARefusalSaysErrorAndAnotherPressSendsAgain)
{
    rest.addDisease(doctorId, "Asthma");
    DesktopAddPatients *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    fillIn(dialog, QStringLiteral("Anna"));
    // The server refuses the next add; the dialog should stay open with "Error" and no toast.
    refuseNext("add-patient/");
    submitAndWait(dialog);
    EXPECT_EQ(dialog->message(Field::general), QStringLiteral("Error"));
    EXPECT_EQ(topDialog<DesktopAddPatients>(), dialog);
    EXPECT_TRUE(toastTexts().isEmpty());

    // The same dialog, pressed again after the refusal, sends a second request and saves one
    // record on the server.
    dialog->submitButton()->click();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(restCalls("add-patient/"), 2);
    EXPECT_EQ(rest.records(doctorId).size(), 1u);
}

// A failed create or edit ends the busy state with "Error"; what failed
// goes to the developer log.
TEST_F(PatientDialog, AFailedSaveSaysErrorAndLogsWhy)
{
    // Created before the dialog so every line logged from here on is captured.
    LogCapture log;
    rest.addDisease(doctorId, "Asthma");
    DesktopAddPatients *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    fillIn(dialog, QStringLiteral("Anna"));
    // A 500 on the add; exactly one log line names the failing method.
    failNext("add-patient/", 500);
    submitAndWait(dialog);
    EXPECT_EQ(dialog->message(Field::general), QStringLiteral("Error"));
    EXPECT_EQ(log.linesContaining(QStringLiteral("addPatientsMethod error:")).size(), 1);
    // A click outside the dialog at (5, 5) closes it, which clears the way for the edit dialog.
    window.click(QPoint(5, 5));
    ASSERT_TRUE(waitClosed());

    // A stored record makes this an edit, which goes to edit-patient/ and logs under a different
    // name.
    DesktopAddPatients *edit = openDialog(storedPatient(QStringLiteral("Ben"), QStringLiteral("5/3/2024")));
    ASSERT_NE(edit, nullptr);
    failNext("edit-patient/", 503);
    submitAndWait(edit);
    EXPECT_EQ(edit->message(Field::general), QStringLiteral("Error"));
    EXPECT_EQ(log.linesContaining(QStringLiteral("editPatientsMethod error:")).size(), 1);
}

// Accepted, then the folder data fails: the dialog closes with the error,
// so no second press can make a second record.
TEST_F(PatientDialog, AStorageFailureAfterTheAcceptanceClosesWithAnError)
{
    rest.addDisease(doctorId, "Asthma");
    // The cloud folder data for Anna's folder is made to fail before the save, so the server
    // accepts the record and the folder write fails afterwards.
    breakFolderData(StorageBackend::cloud, folderOf(QStringLiteral("Anna")));
    DesktopAddPatients *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    fillIn(dialog, QStringLiteral("Anna"));
    dialog->submitButton()->click();

    ASSERT_TRUE(waitClosed());
    // The server still holds exactly one record, and exactly one toast is shown, carrying the
    // folder error.
    EXPECT_EQ(rest.records(doctorId).size(), 1u);
    const QStringList toasts = toastTexts();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().contains(QStringLiteral("folder data could not be written"))) << toasts.first().toStdString();
}

TEST_F(PatientDialog, AnEditShowsTheRecordAsStored)
{
    const qint64 disease = rest.addDisease(doctorId, "Asthma");
    ListPatientsResponseDatum record;
    record.id = 7;
    record.name_of_patient = QStringLiteral("Anna");
    record.phone_of_patient = QStringLiteral("0151234567");
    // An ISO-style date, unlike the dialog's own day/month/year text.
    record.date_of_registration = QStringLiteral("2024-03-05");
    record.age = 35;
    // Stored by another client, outside the three choices.
    record.sex = QStringLiteral("male");
    Disease asthma;
    asthma.id = disease;
    asthma.title = QStringLiteral("Asthma");
    record.disease = asthma;
    record.folder_id = folderOf(QStringLiteral("Anna"));

    DesktopAddPatients *dialog = openDialog(record);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText()->text(), QStringLiteral("Update Patient"));
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Anna"));
    // The stored text is shown as it is, while the picker's own date stays today rather than being
    // parsed from it.
    EXPECT_EQ(dialog->dateText(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(dialog->selectedDate(), QDate::currentDate());
    EXPECT_EQ(dialog->sexBox()->currentText(), QStringLiteral("male"));
    // Four entries: the three choices plus the stored "male", so the edit can show and keep it.
    EXPECT_EQ(dialog->sexBox()->count(), 4);
    EXPECT_EQ(dialog->sex(), QStringLiteral("male"));
    EXPECT_EQ(dialog->diseasePicker()->label(), QStringLiteral("Asthma"));
    // An edit opens with no message on any field, including the general one.
    for (const Field field : {Field::name, Field::phone, Field::age, Field::date, Field::disease, Field::sex, Field::general})
        EXPECT_EQ(dialog->message(field), std::nullopt);
}

// The picker opens on today, whatever date the record holds: picking today
// replaces the stored date.
TEST_F(PatientDialog, PickingTodayReplacesAnotherStoredDate)
{
    // Stored on 5 March 2024, which is not today, so picking today must change the date.
    DesktopAddPatients *dialog = openDialog(storedPatient(QStringLiteral("Anna"), QStringLiteral("5/3/2024")));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dateText(), QStringLiteral("5/3/2024"));
    pickDate(dialog->dateBox(), QDate::currentDate());
    dialog->submitButton()->click();
    ASSERT_TRUE(waitClosed());
    // The expected text is formatted by `RecordDates::registrationText`, so the test does not
    // hard-code today's format.
    EXPECT_EQ(bodies("edit-patient/").at(0).at("date_of_registration"),
              RecordDates::registrationText(QDate::currentDate()).toStdString());
}

// Only a new patient makes a folder from its name: an edit keeps the folder,
// so a name that could not name one (stored so by another client) is saved.
TEST_F(PatientDialog, OnlyANewPatientsNameMustNameAFolder)
{
    const ListPatientsResponseDatum stored = storedPatient(QStringLiteral("Anna"), QStringLiteral("5/3/2024"));
    DesktopAddPatients *edit = openDialog(stored);
    ASSERT_NE(edit, nullptr);
    // A slash could not name a folder, yet an edit keeps the stored folder, so the name passes its
    // check.
    type(edit->nameField(), QStringLiteral("Anna/Ben"));
    edit->submitButton()->click();
    EXPECT_EQ(edit->message(Field::name), std::nullopt);
    ASSERT_TRUE(waitClosed());
    const Json edited = bodies("edit-patient/").at(0);
    EXPECT_EQ(edited.at("name_of_patient"), "Anna/Ben");
    // The body carries the stored folder id, not one derived from the new name.
    EXPECT_EQ(edited.at("folder_id"), stored.folder_id->toStdString());

    DesktopAddPatients *create = openDialog();
    ASSERT_NE(create, nullptr);
    // A backslash in a new patient's name fails the name check.
    fillIn(create, QStringLiteral("Anna\\Ben"));
    create->submitButton()->click();
    EXPECT_TRUE(create->message(Field::name).has_value());
    EXPECT_FALSE(create->isLoading());
    // The refused create sent nothing: the edit above went to edit-patient/, so no add-patient
    // call was made.
    EXPECT_EQ(restCalls("add-patient/"), 0);
}

// However long the disease list, "Create new Disease" stands in view when
// the list opens; the diseases scroll above it.
TEST_F(PatientDialog, CreateNewDiseaseIsInViewAboveALongList)
{
    // Twelve diseases make the list taller than the drop-down panel.
    for (int i = 1; i <= 12; ++i)
        rest.addDisease(doctorId, "Disease " + std::to_string(i));
    DesktopAddPatients *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive->diseaseList().size() == 12; }, workTimeoutMs));
    dialog->diseasePicker()->openList();
    DropDownListLayer *layer = dialog->diseasePicker()->listLayer();
    ASSERT_NE(layer, nullptr);
    QAbstractButton *create = layer->createRow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isVisible() && create->height() > 0; }, workTimeoutMs));
    // The visible part equals the whole row, so nothing of "Create new Disease" is clipped.
    EXPECT_EQ(create->visibleRegion().boundingRect(), create->rect());
    // The last disease row is wholly hidden, which shows that the diseases scroll while the create
    // row stays put.
    EXPECT_TRUE(layer->rows().last()->visibleRegion().isEmpty()) << "the list is longer than the panel";
    create->click();
    // The create row opens the add-disease screen on top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DesktopAddDiseases *>(topScreen()) != nullptr; }, workTimeoutMs));
}

// The patient dialog and the home page load the same shared list; loads
// that overlap never show a disease twice, and a failed one keeps the list.
TEST_F(PatientDialog, OverlappingDiseaseLoadsKeepOneCopyAndAFailedLoadKeepsTheList)
{
    rest.addDisease(doctorId, "Asthma");
    rest.addDisease(doctorId, "Diabetes");
    DesktopAddPatients *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // The opening load is answered once the server is done; its reply may still be on its way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive->diseaseList().size() == 2; }, 5000));

    // Both loads are created before either is run to the end, so their work overlaps on the shared
    // list.
    QCoro::Task<> first = dialog->listDiseases();
    QCoro::Task<> second = dialog->listDiseases();
    runTask(std::move(first));
    runTask(std::move(second));
    // Two diseases on the server and two in the list: the second load added no copies.
    EXPECT_EQ(drive->diseaseList().size(), 2);

    // The failed reload leaves the two diseases and puts an explanation on the disease field.
    failNext("list-disease/", 500);
    runTask(dialog->listDiseases());
    EXPECT_EQ(drive->diseaseList().size(), 2);
    ASSERT_TRUE(dialog->message(Field::disease).has_value());
    EXPECT_TRUE(dialog->message(Field::disease)->startsWith(QStringLiteral("The disease list could not be loaded.")));
}

TEST_F(PatientDialog, CreateNewDiseaseReloadsThePickerWithoutChoosingIt)
{
    DesktopAddPatients *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->diseasePicker()->openList();
    // Opens the add-disease screen from the picker's create row.
    dialog->diseasePicker()->listLayer()->createRow()->click();
    DesktopAddDiseases *add = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (add = qobject_cast<DesktopAddDiseases *>(topScreen())) != nullptr; }, 2000));
    // A click outside does not close it.
    window.click(QPoint(5, 5));
    QCoreApplication::processEvents();
    ASSERT_EQ(qobject_cast<DesktopAddDiseases *>(topScreen()), add);

    // Saving "Migraine" returns to the patient dialog and reloads the list.
    add->nameField()->setText(QStringLiteral("Migraine"));
    add->actionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topDialog<DesktopAddPatients>() == dialog; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive->diseaseList().size() == 1; }, 5000));
    EXPECT_EQ(drive->diseaseList().first().title, QStringLiteral("Migraine"));
    // The new disease is listed but not chosen: the picker still has no selection.
    EXPECT_EQ(dialog->selectedDisease(), std::nullopt);
}

// The picture's address carries its access token: it goes to the server,
// never to the log, and neither does any request body.
TEST_F(PatientDialog, ThePictureComesFromTheUploadAndItsTokenStaysOutOfTheLog)
{
    rest.addDisease(doctorId, "Asthma");
    LogCapture log;
    DesktopAddPatients *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // The picture file lives in a temporary folder that is removed when `folder` goes out of
    // scope.
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("anna.png"));
    DriveServices::writeFile(picture, QByteArray("png bytes"));

    // The file chooser is answered with a cancel, so the badge click uploads nothing and the
    // address stays empty.
    dialogs.cancel();
    dialog->avatar()->editBadge()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isAvatarUploading(); }, 5000));
    EXPECT_TRUE(dialog->avatarUrl().isEmpty());

    // This time the chooser returns the picture, and the upload is already running right after the
    // click.
    dialogs.answer({picture});
    dialog->avatar()->editBadge()->click();
    EXPECT_TRUE(dialog->isAvatarUploading());
    EXPECT_TRUE(dialog->avatar()->isUploading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isAvatarUploading(); }, 5000));
    // The address comes from the storage service's origin, and the avatar shows the same address.
    EXPECT_TRUE(dialog->avatarUrl().startsWith(storage.origin())) << dialog->avatarUrl().toStdString();
    EXPECT_EQ(dialog->avatar()->url(), dialog->avatarUrl());

    const std::string picked = dialog->avatarUrl().toStdString();
    fillIn(dialog, QStringLiteral("Anna"));
    dialog->submitButton()->click();
    ASSERT_TRUE(waitClosed());
    // The uploaded address goes to the server unchanged in the body.
    EXPECT_EQ(bodies("add-patient/").at(0).at("avatar_url"), picked);
    // The upload is logged, but no logged line carries a token or the phone number from the
    // request body.
    EXPECT_FALSE(log.linesContaining(QStringLiteral("Added URL: ")).isEmpty());
    EXPECT_TRUE(log.linesContaining(QStringLiteral("token=")).isEmpty()) << log.linesContaining(QStringLiteral("token=")).join('\n').toStdString();
    EXPECT_TRUE(log.linesContaining(QStringLiteral("0151234567")).isEmpty()) << "no request body";
}

} // namespace
