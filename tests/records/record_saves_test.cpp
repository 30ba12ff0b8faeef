/*
 * Runs the record saves end to end against the fake REST server and either the cloud storage fake
 * or a device folder. Each RecordsTest case is instantiated once per backend. A test prepares
 * records and folders through the fixture, drives a RecordSaves coroutine to completion with
 * runTask, and then checks the outcome, the bodies the server received, the stored files and the
 * folder data. The tests pin down the order of the steps: clashes are found before any request or
 * write, a refused create leaves its new folder behind, a patient edit is sent before its folder
 * data, and a renamed event moves its folder before the edit and back again when the edit is not
 * taken.
 */
#include "records/records_fixture.h"

#include "utils/app_exception.h"
#include "widgets/records/record_saves.h"

#include <QTest>

namespace {

using Outcome = RecordSaveResult::Outcome;
using Json = nlohmann::ordered_json;

// backendName turns each backend into the instance's name suffix.
INSTANTIATE_TEST_SUITE_P(Backends, RecordsTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

PatientForm patient(const QString &name, std::optional<Disease> disease = std::nullopt)
{
    PatientForm form;
    form.name = RecordName(name);
    form.phone = QStringLiteral("0151234567");
    form.disease = std::move(disease);
    form.registrationDate = QStringLiteral("5/3/2024");
    form.age = 35;
    form.sex = QStringLiteral("Female");
    form.avatarService = QStringLiteral("http://127.0.0.1:9");
    return form;
}

FolderRecordForm event(const QString &name)
{
    FolderRecordForm form;
    form.kind = UseCaseType::personalPhotos;
    form.name = RecordName(name);
    form.description = QString();
    form.registrationDate = QStringLiteral("12/7/2024");
    form.avatarService = QStringLiteral("http://127.0.0.1:9");
    return form;
}

// The record as the list call gives it.
ListPatientsResponseDatum listed(const Json &row)
{
    // Parses a row from the fake server, so an edit starts from the record as the list call gives
    // it, with its id and folder_id.
    return ListPatientsResponseDatum::fromJson(row);
}

TEST_P(RecordsTest, ANewPatientGetsItsFolderTheRecordAndTheFolderData)
{
    Disease asthma;
    // The disease id comes from the fake server, so the add body refers to a disease the server
    // knows.
    asthma.id = rest.addDisease(doctorId, "Asthma");
    asthma.title = QStringLiteral("Asthma");

    // The padded name checks that the trimmed form reaches the body, the folder and the folder
    // data.
    const RecordSaveResult result = runTask(RecordSaves::createPatient(patient(QStringLiteral(" Anna "), asthma)));

    ASSERT_EQ(result.outcome, Outcome::accepted);
    EXPECT_TRUE(result.warning.isEmpty());
    const std::vector<Json> added = bodies("add-patient/");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.at(0).at("folder_id"), folderOf(QStringLiteral("Anna")).toStdString());
    EXPECT_EQ(added.at(0).at("name_of_patient"), "Anna");
    const Json stored = rest.records(doctorId).at(0);
    // A new folder holds only the empty .keep marker. storedIn leaves the device's data file out
    // of this listing.
    EXPECT_EQ(storedIn(backend(), folderOf(QStringLiteral("Anna"))), QStringList{QStringLiteral(".keep")});
    const std::map<std::string, std::string> expected{
        {"disease", "Asthma"}, {"patient_name", "Anna-" + stored.at("unique_id_of_patient").get<std::string>()}};
    EXPECT_EQ(folderData(backend(), folderOf(QStringLiteral("Anna"))), expected);
}

// Another record already has the folder the name gives: nothing is written.
TEST_P(RecordsTest, ANameWhoseFolderAnotherRecordHasIsRefusedBeforeAnythingIsWritten)
{
    // The existing record is a personal-photos event, yet it blocks a patient too: the clash is by
    // folder, not by use case.
    addRecord({{"name_of_patient", "Anna"}, {"useCase", "personalPhotos"},
               {"folder_id", folderOf(QStringLiteral("Anna")).toStdString()}});
    put(backend(), folderOf(QStringLiteral("Anna/.keep")), QByteArray());
    const QStringList before = storedIn(backend(), folderOf(QStringLiteral("Anna")));

    const RecordSaveResult forPatient = runTask(RecordSaves::createPatient(patient(QStringLiteral("Anna"))));
    // The trailing blank is trimmed, so "Anna " asks for the same folder.
    const RecordSaveResult forEvent = runTask(RecordSaves::createFolderRecord(event(QStringLiteral("Anna "))));

    for (const RecordSaveResult &result : {forPatient, forEvent}) {
        EXPECT_EQ(result.outcome, Outcome::nameTaken);
        EXPECT_EQ(result.message,
                  QStringLiteral("The record \"Anna\" already has the folder \"Anna\"; choose another name"));
    }
    // No add call, an unchanged listing and no folder data show that the refusal came before any
    // request or write.
    EXPECT_EQ(restCalls("add-patient/"), 0);
    EXPECT_EQ(storedIn(backend(), folderOf(QStringLiteral("Anna"))), before);
    EXPECT_TRUE(folderData(backend(), folderOf(QStringLiteral("Anna"))).empty());
}

// The device's folders may ignore case, the cloud's never do: "anna" beside
// "Anna" is refused on the device and is a folder of its own in the cloud.
TEST_P(RecordsTest, ANameDifferingOnlyInCaseClashesOnlyOnTheDevice)
{
    addRecord({{"name_of_patient", "Anna"}, {"folder_id", folderOf(QStringLiteral("Anna")).toStdString()}});
    put(backend(), folderOf(QStringLiteral("Anna/.keep")), QByteArray());

    const RecordSaveResult result = runTask(RecordSaves::createFolderRecord(event(QStringLiteral("anna"))));

    if (backend() == StorageBackend::device) {
        EXPECT_EQ(result.outcome, Outcome::nameTaken);
        EXPECT_EQ(restCalls("add-patient/"), 0);
        EXPECT_TRUE(storedIn(backend(), folderOf(QStringLiteral("anna"))).isEmpty());
    } else {
        // In the cloud, "anna" and "Anna" are distinct paths, so both records exist and the new
        // folder gets its own marker.
        EXPECT_EQ(result.outcome, Outcome::accepted);
        EXPECT_EQ(rest.records(doctorId).size(), 2u);
        EXPECT_EQ(storedIn(backend(), folderOf(QStringLiteral("anna"))), QStringList{QStringLiteral(".keep")});
    }
}

// A refusal leaves the new folder; pressing again reuses it and sends a new
// request.
TEST_P(RecordsTest, ARefusedCreateCanBeSentAgain)
{
    // refuseNext answers with status 200 and a failing meta block, which ends as refused rather
    // than failed.
    refuseNext("add-patient/");
    const RecordSaveResult refused = runTask(RecordSaves::createFolderRecord(event(QStringLiteral("Camp"))));
    EXPECT_EQ(refused.outcome, Outcome::refused);
    // The folder made before the request stays after the refusal, with no record pointing at it.
    EXPECT_EQ(storedIn(backend(), folderOf(QStringLiteral("Camp"))), QStringList{QStringLiteral(".keep")});
    EXPECT_TRUE(rest.records(doctorId).empty());

    // The second press finds the leftover folder unowned by any record, so it is no clash and the
    // request goes out again.
    const RecordSaveResult again = runTask(RecordSaves::createFolderRecord(event(QStringLiteral("Camp"))));
    EXPECT_EQ(again.outcome, Outcome::accepted);
    EXPECT_EQ(rest.records(doctorId).size(), 1u);
}

// The record is accepted; the folder data that follows fails. The save
// still counts as accepted, so the dialog never sends the record again.
TEST_P(RecordsTest, AStorageFailureAfterTheAcceptanceEndsAcceptedWithAWarning)
{
    // Holding the add call keeps the request in flight, so the folder data can be broken after the
    // folder exists but before the server answers.
    holdAll("add-patient/");
    QCoro::Task<RecordSaveResult> saving = RecordSaves::createPatient(patient(QStringLiteral("Anna")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, 10000));
    breakFolderData(backend(), folderOf(QStringLiteral("Anna")));
    // Faults are cleared before release, so the storage fault is the only one left and the held
    // request is answered normally.
    rest.clearFaults();
    rest.releaseHeld();
    // The same task is resumed rather than started again, so only one add call is made.
    const RecordSaveResult result = runTask(std::move(saving));
    EXPECT_EQ(result.outcome, Outcome::accepted);
    EXPECT_TRUE(result.warning.startsWith(QStringLiteral("The record was saved, but its folder data could not be written")))
        << result.warning.toStdString();
    EXPECT_EQ(rest.records(doctorId).size(), 1u);
}

TEST_P(RecordsTest, AFailedRequestFailsTheSave)
{
    // A 500 status is a failure, which sets result.failure, unlike the refusal above, which is a
    // normal answer.
    failNext("add-patient/", 500);
    const RecordSaveResult result = runTask(RecordSaves::createPatient(patient(QStringLiteral("Anna"))));
    EXPECT_EQ(result.outcome, Outcome::failed);
    EXPECT_TRUE(result.failure);
    EXPECT_TRUE(rest.records(doctorId).empty());
}

// The edit goes to the server first: a refused edit writes no folder data,
// and the folder keeps its path whatever the new name.
TEST_P(RecordsTest, APatientEditIsSentBeforeTheFolderDataAndNeverMovesTheFolder)
{
    const QString folder = folderOf(QStringLiteral("Anna"));
    // The document in the folder lets the test see that it stays where it was.
    putFolderWithDocument(backend(), folder);
    const qint64 id = addRecord({{"name_of_patient", "Anna"}, {"folder_id", folder.toStdString()}});
    const ListPatientsResponseDatum record = listed(rest.records(doctorId).at(0));

    refuseNext("edit-patient/");
    // The folder data stays empty after the refusal, which shows the request is sent before
    // anything is written.
    EXPECT_EQ(runTask(RecordSaves::editPatient(record, patient(QStringLiteral("Anna Maria")))).outcome, Outcome::refused);
    EXPECT_TRUE(folderData(backend(), folder).empty());

    EXPECT_EQ(runTask(RecordSaves::editPatient(record, patient(QStringLiteral("Anna Maria")))).outcome, Outcome::accepted);
    // The record keeps "42/Anna" although its name is now "Anna Maria", and no folder of the new
    // name appears.
    EXPECT_EQ(rest.record(id).at("folder_id"), folder.toStdString());
    EXPECT_EQ(rest.record(id).at("name_of_patient"), "Anna Maria");
    EXPECT_EQ(folderData(backend(), folder).at("patient_name"), "Anna Maria");
    EXPECT_EQ(storedIn(backend(), folder), (QStringList{QStringLiteral(".keep"), QStringLiteral("Scans/report.pdf")}));
    EXPECT_TRUE(storedIn(backend(), folderOf(QStringLiteral("Anna Maria"))).isEmpty());
}

TEST_P(RecordsTest, RenamingAnEventMovesItsFolderWithItsDocumentsBeforeTheEdit)
{
    const QString oldFolder = folderOf(QStringLiteral("Camp"));
    const QString newFolder = folderOf(QStringLiteral("Summer camp"));
    putFolderWithDocument(backend(), oldFolder);
    const qint64 id = addRecord({{"name_of_patient", "Camp"}, {"useCase", "personalPhotos"},
                                 {"folder_id", oldFolder.toStdString()}});
    const ListPatientsResponseDatum record = listed(rest.records(doctorId).at(0));

    // Holding the edit stops the save at the moment the server is asked, so the folder state at
    // that point can be inspected.
    holdAll("edit-patient/");
    QCoro::Task<RecordSaveResult> saving = RecordSaves::editFolderRecord(record, event(QStringLiteral("Summer camp")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return rest.heldCount() == 1; }, 10000));
    // The documents are in the new folder when the server is asked.
    EXPECT_EQ(storedIn(backend(), newFolder), (QStringList{QStringLiteral(".keep"), QStringLiteral("Scans/report.pdf")}));
    // The edit body already names the new folder, where the documents now are.
    EXPECT_EQ(bodies("edit-patient/").at(0).at("folder_id"), newFolder.toStdString());
    rest.clearFaults();
    rest.releaseHeld();
    const RecordSaveResult result = runTask(std::move(saving));

    EXPECT_EQ(result.outcome, Outcome::accepted);
    // After the edit is accepted, nothing is left in the old folder.
    EXPECT_TRUE(storedIn(backend(), oldFolder).isEmpty());
    EXPECT_EQ(rest.record(id).at("folder_id"), newFolder.toStdString());
    EXPECT_EQ(folderData(backend(), newFolder).at("patient_name"), "Summer camp");
}

TEST_P(RecordsTest, AnUnchangedNameMovesNothingButStillWritesAndSends)
{
    const QString folder = folderOf(QStringLiteral("Camp"));
    putFolderWithDocument(backend(), folder);
    addRecord({{"name_of_patient", "Camp"}, {"useCase", "personalPhotos"}, {"folder_id", folder.toStdString()}});
    const ListPatientsResponseDatum record = listed(rest.records(doctorId).at(0));

    // The name is unchanged, so no clash lookup is needed, yet the edit and the folder data still
    // go out.
    EXPECT_EQ(runTask(RecordSaves::editFolderRecord(record, event(QStringLiteral("Camp")))).outcome, Outcome::accepted);
    EXPECT_EQ(storedIn(backend(), folder), (QStringList{QStringLiteral(".keep"), QStringLiteral("Scans/report.pdf")}));
    EXPECT_EQ(restCalls("list-patient/"), 0); // no other folder to check
    EXPECT_EQ(bodies("edit-patient/").at(0).at("folder_id"), folder.toStdString());
    EXPECT_EQ(folderData(backend(), folder).at("patient_name"), "Camp");
}

// Each fault is paired with the outcome it must produce.
struct EditFault {
    const char *name;
    bool refuse; // else the request fails
    Outcome outcome;
};

void PrintTo(const EditFault &c, std::ostream *out)
{
    *out << c.name;
}

// Takes the backend from the combined parameter, since this suite does not go through
// RecordsTest's single-backend parameter.
class RenameUndone : public RecordsFixture, public ::testing::TestWithParam<std::tuple<StorageBackend, EditFault>> {
protected:
    void SetUp() override { useBackend(std::get<0>(GetParam())); }
};

// The server does not take the edit after the folder moved: the record
// still points at the old folder, so the documents go back there.
TEST_P(RenameUndone, TheFolderMovesBackWhenTheEditIsNotTaken)
{
    const StorageBackend backend = std::get<0>(GetParam());
    const EditFault &fault = std::get<1>(GetParam());
    const QString oldFolder = folderOf(QStringLiteral("Camp"));
    const QString newFolder = folderOf(QStringLiteral("Summer camp"));
    putFolderWithDocument(backend, oldFolder);
    const qint64 id = addRecord({{"name_of_patient", "Camp"}, {"useCase", "personalPhotos"},
                                 {"folder_id", oldFolder.toStdString()}});
    const ListPatientsResponseDatum record = listed(rest.records(doctorId).at(0));
    if (fault.refuse)
        refuseNext("edit-patient/");
    else
        failNext("edit-patient/", 500);

    const RecordSaveResult result = runTask(RecordSaves::editFolderRecord(record, event(QStringLiteral("Summer camp"))));

    EXPECT_EQ(result.outcome, fault.outcome);
    // Neither outcome carries a message.
    EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
    EXPECT_EQ(storedIn(backend, oldFolder), (QStringList{QStringLiteral(".keep"), QStringLiteral("Scans/report.pdf")}));
    EXPECT_TRUE(storedIn(backend, newFolder).isEmpty());
    // The server still has the old folder for this record, which is where the documents have gone
    // back to.
    EXPECT_EQ(rest.record(id).at("folder_id"), oldFolder.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RenameUndone,
    ::testing::Combine(::testing::Values(StorageBackend::cloud, StorageBackend::device),
                       ::testing::Values(EditFault{"refused", true, Outcome::refused},
                                         EditFault{"failed", false, Outcome::failed})),
    [](const auto &info) {
        // Names each instance by backend and fault, e.g. "cloud_refused".
        return std::string(std::get<0>(info.param) == StorageBackend::cloud ? "cloud_" : "device_") +
               std::get<1>(info.param).name;
    });

TEST_P(RecordsTest, ARenameOntoAnotherRecordsFolderIsRefused)
{
    const QString oldFolder = folderOf(QStringLiteral("Camp"));
    putFolderWithDocument(backend(), oldFolder);
    addRecord({{"name_of_patient", "Camp"}, {"useCase", "personalPhotos"}, {"folder_id", oldFolder.toStdString()}});
    addRecord({{"name_of_patient", "Anna"}, {"folder_id", folderOf(QStringLiteral("Anna")).toStdString()}});
    const ListPatientsResponseDatum record = listed(rest.records(doctorId).at(0));

    // "Anna" belongs to the second record, so the rename is refused before the edit call and
    // before anything moves.
    const RecordSaveResult result = runTask(RecordSaves::editFolderRecord(record, event(QStringLiteral("Anna"))));

    EXPECT_EQ(result.outcome, Outcome::nameTaken);
    EXPECT_EQ(restCalls("edit-patient/"), 0);
    EXPECT_EQ(storedIn(backend(), oldFolder), (QStringList{QStringLiteral(".keep"), QStringLiteral("Scans/report.pdf")}));
}


} // namespace
