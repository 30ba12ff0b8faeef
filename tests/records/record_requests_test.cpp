/*
 * Checks the JSON bodies that the patient form and the folder-record form build for add and edit
 * requests. Each body is compared against an ordered_json literal, and ordered_json equality
 * compares keys in insertion order, so the key order is checked along with the values. Two helpers
 * build a filled patient form and a stored record with id 7 and a chosen folder. Each test changes
 * one field of a form and compares the resulting body.
 */
#include "model/record/record_forms.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Avatar service base URL. The add bodies expect it followed by /api/?name= and the
// percent-encoded trimmed name.
const QString service = QStringLiteral("https://avatars.example.org");

PatientForm patientForm()
{
    PatientForm form;
    // The padded text is trimmed by RecordName, so the name, the avatar query and the folder
    // "42/Anna Lopez" all use "Anna Lopez".
    form.name = RecordName(QStringLiteral(" Anna Lopez "));
    form.phone = QStringLiteral("0151234567");
    Disease asthma;
    asthma.id = 9;
    asthma.title = QStringLiteral("Asthma");
    // Only the disease id reaches the body, as "disease": 9. The title stays on the form.
    form.disease = asthma;
    form.registrationDate = QStringLiteral("5/3/2024");
    form.age = 35;
    form.sex = QStringLiteral("Female");
    form.avatarService = service;
    return form;
}

// Only id and folder_id are set. The edit bodies take patient_id from the id, and the patient edit
// copies the folder verbatim.
ListPatientsResponseDatum storedRecord(const char *folder)
{
    ListPatientsResponseDatum record;
    record.id = 7;
    record.folder_id = QString::fromUtf8(folder);
    return record;
}

// The bodies go out with their keys in this order; the name is the
// trimmed one everywhere, so the folder, the record and its picture agree.
TEST(PatientRequests, AddAndEditBodies)
{
    EXPECT_EQ(patientForm().addRequest(42).toJson(), Json::parse(R"({
        "doctor_id": 42, "name_of_patient": "Anna Lopez", "phone_of_patient": "0151234567", "disease": 9,
        "date_of_registration": "5/3/2024", "age": 35, "sex": "Female", "useCase": "doctor",
        "avatar_url": "https://avatars.example.org/api/?name=Anna%20Lopez", "folder_id": "42/Anna Lopez"})"));

    // An edit keeps the record's folder as stored, whatever the new name.
    PatientForm renamed = patientForm();
    renamed.name = RecordName(QStringLiteral("Anna Maria"));
    // With avatarUrl set, the body sends that URL as it is instead of building one from the
    // service.
    renamed.avatarUrl = QStringLiteral("https://cdn.example.org/anna.png");
    // The stored folder "42/ Anna" keeps its leading blank in the body. The patient edit takes no
    // doctor id and does not rebuild the path from the new name.
    EXPECT_EQ(renamed.editRequest(storedRecord("42/ Anna")).toJson(), Json::parse(R"({
        "patient_id": 7, "name_of_patient": "Anna Maria", "phone_of_patient": "0151234567", "disease": 9,
        "date_of_registration": "5/3/2024", "age": 35, "sex": "Female",
        "avatar_url": "https://cdn.example.org/anna.png", "folder_id": "42/ Anna"})"));
}

TEST(PatientRequests, ADiseaseWithoutIdIsLeftOut)
{
    PatientForm form = patientForm();
    // disease is an optional whose id is itself optional. Clearing only the id drops the key from
    // the body, while the title stays available for display.
    form.disease->id.reset();
    const Json body = form.addRequest(42).toJson();
    EXPECT_FALSE(body.contains("disease"));
    EXPECT_EQ(form.diseaseTitle(), QStringLiteral("Asthma"));
}

FolderRecordForm eventForm(const QString &description)
{
    FolderRecordForm form;
    form.kind = UseCaseType::personalPhotos;
    form.name = RecordName(QStringLiteral("Summer camp"));
    form.description = description;
    form.registrationDate = QStringLiteral("12/7/2024");
    form.avatarService = service;
    return form;
}

TEST(FolderRecordRequests, AnEventAlwaysSendsItsDescription)
{
    // Even an empty description is sent, as phone_of_patient: "". The event body has no disease,
    // age or sex keys.
    EXPECT_EQ(eventForm(QString()).addRequest(42).toJson(), Json::parse(R"({
        "doctor_id": 42, "name_of_patient": "Summer camp", "phone_of_patient": "", "date_of_registration": "12/7/2024",
        "useCase": "personalPhotos", "avatar_url": "https://avatars.example.org/api/?name=Summer%20camp",
        "folder_id": "42/Summer camp"})"));
}

TEST(FolderRecordRequests, AResearchEntrySendsNoDescription)
{
    FolderRecordForm form;
    form.kind = UseCaseType::research;
    form.name = RecordName(QStringLiteral("Sleep & beta blockers"));
    form.registrationDate = QStringLiteral("5/3/2024");
    form.avatarService = service;
    // A research entry has no phone_of_patient key at all. The ampersand becomes %26 in the avatar
    // query but stays raw in the folder.
    EXPECT_EQ(form.addRequest(42).toJson(), Json::parse(R"({
        "doctor_id": 42, "name_of_patient": "Sleep & beta blockers", "date_of_registration": "5/3/2024",
        "useCase": "research", "avatar_url": "https://avatars.example.org/api/?name=Sleep%20%26%20beta%20blockers",
        "folder_id": "42/Sleep & beta blockers"})"));
}

// An edit points the record at the folder of its new name and keeps its
// picture.
TEST(FolderRecordRequests, AnEditCarriesTheNewFolder)
{
    FolderRecordForm form = eventForm(QStringLiteral("Day 12"));
    form.avatarUrl = QStringLiteral("https://avatars.example.org/api/?name=Old");
    // Unlike the patient edit, this call takes the doctor id and builds the folder from the new
    // name, so "42/Old name" becomes "42/Summer camp". The given avatar URL is kept.
    EXPECT_EQ(form.editRequest(storedRecord("42/Old name"), 42).toJson(), Json::parse(R"({
        "patient_id": 7, "name_of_patient": "Summer camp", "phone_of_patient": "Day 12",
        "date_of_registration": "12/7/2024", "avatar_url": "https://avatars.example.org/api/?name=Old",
        "folder_id": "42/Summer camp"})"));
}

} // namespace
