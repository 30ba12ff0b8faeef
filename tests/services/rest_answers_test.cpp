/*
 * Runs every NetworkRepository call against a fake REST server that holds real data and answers
 * with success, then checks that each answer decodes into that call's own response model with the
 * expected meta and field values. The RestAnswer fixture starts a fake identity service and a REST
 * server built on it. It seeds one doctor with a disease, a category, a category field and a
 * patient record, stores a server token for that doctor in the TokenStore singleton, and builds
 * the repository over a network manager. Each table entry is a named check that receives the
 * fixture, the repository and the seeded ids; the parameterized test only runs it. Several checks
 * also read the server's state afterwards to confirm that the change landed.
 */
#include "services/api/network_repository.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/session_fixture.h"
#include "support/fake_identity_service.h"
#include "support/fake_rest_server.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include <functional>
#include <ostream>

namespace {

const QString answerEmail = QStringLiteral("doc@example.com");
const QString answerPassword = QStringLiteral("secret-pw-1");

// What the fake REST server holds for the signed-in doctor before a call.
struct Seeded {
    qint64 doctor = 0;
    qint64 disease = 0;
    qint64 category = 0;
    qint64 field = 0;
    qint64 record = 0;
};

// Every REST call against the fake server, which answers each with a real
// success: the answer decodes into the call's own model, whose fields are
// checked, so a call wired to another model or endpoint fails here.
class RestAnswer : public SessionFixture {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first, before either fake server is started.
        SessionFixture::SetUp();
        identity.start();
        rest.start();
        seeded.doctor = rest.addDoctor(answerEmail.toStdString(), answerPassword.toStdString(), "Dr Doc");
        seeded.disease = rest.addDisease(seeded.doctor, "Asthma");
        seeded.category = rest.addCategory(seeded.doctor, "Cardio");
        seeded.field = rest.addCategoryField(seeded.category, "Blood pressure");
        // The record ties the patient to the seeded disease and category, with one category-data
        // entry that the listPatients case expects back verbatim.
        seeded.record = rest.addRecord(seeded.doctor, {{"name_of_patient", "Anna"},
                                                       {"disease", seeded.disease},
                                                       {"category_id", seeded.category},
                                                       {"category_data", {{{"field", "BP"}, {"value", "120"}}}}});
        // Issues a server token for the seeded doctor directly, without any sign-in flow, and
        // waits for it to be stored before the network manager is requested below.
        runTask(TokenStore::instance().setToken(QString::fromStdString(rest.issueToken(seeded.doctor))));
        repository = std::make_unique<NetworkRepository>(
            runTask(getAuthNetworkManager(rest.origin() + QLatin1Char('/'))));
    }

    void TearDown() override
    {
        // The repository is destroyed before the base fixture tears down, so it never outlives
        // what SessionFixture cleans up.
        repository.reset();
        SessionFixture::TearDown();
    }

public:
    // An identity token of the identity service for `address`.
    QString idTokenFor(const QString &address, bool newAccount) const
    {
        // A separate auth client, pointed at the same identity service the REST server was built
        // with, yields a genuine identity token; newAccount picks sign-up for an address with no
        // account and sign-in otherwise, both with the shared password.
        FirebaseRestAuth auth(identity.origin(), identity.origin(), QString::fromStdString(identity.apiKey()));
        return runTask(newAccount ? auth.signUp(address, answerPassword) : auth.signIn(address, answerPassword));
    }

    FakeIdentityService identity;
    FakeRestServer rest{&identity};
    Seeded seeded;
    std::unique_ptr<NetworkRepository> repository;
};

struct RestAnswerCase {
    const char *name;
    std::function<void(RestAnswer &, NetworkRepository &, const Seeded &)> check;
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const RestAnswerCase &c, std::ostream *out)
{
    *out << c.name;
}

// Every successful answer must carry code 200, success true and the exact message of its endpoint;
// the template is needed because each model has its own meta type.
template <typename Meta>
void expectSuccess(const Meta &meta, const char *message)
{
    EXPECT_EQ(meta.code, 200);
    EXPECT_EQ(meta.success, true);
    EXPECT_EQ(meta.message, QString::fromLatin1(message));
}

const RestAnswerCase answers[] = {
    {"listPatients",
     [](RestAnswer &, NetworkRepository &r, const Seeded &s) {
         const ListPatientsResponse answer = runTask(r.listPatientsAPI(ListPatientsRequest{s.doctor}));
         ASSERT_TRUE(answer.meta);
         expectSuccess(*answer.meta, "Patients fetched successfully");
         ASSERT_EQ(answer.data.size(), 1);
         const ListPatientsResponseDatum &record = answer.data.first();
         EXPECT_EQ(record.id, s.record);
         EXPECT_EQ(record.name_of_patient, QStringLiteral("Anna"));
         ASSERT_TRUE(record.disease);
         EXPECT_EQ(record.disease->title, QStringLiteral("Asthma"));
         EXPECT_TRUE(record.disease->createdAt.has_value());
         EXPECT_EQ(record.useCase, QStringLiteral("doctor"));
         EXPECT_EQ(record.category_id, s.category);
         // The category data must come back with the same keys in the same order as seeded.
         EXPECT_EQ(record.category_data->dump(), R"([{"field":"BP","value":"120"}])");
         // The server assigns the patient's unique id, so only its prefix is checked.
         EXPECT_TRUE(record.unique_id_of_patient && record.unique_id_of_patient->startsWith(QStringLiteral("PT-")));
     }},
    {"addPatients",
     [](RestAnswer &, NetworkRepository &r, const Seeded &s) {
         AddPatientsRequest request;
         request.doctor_id = s.doctor;
         request.name_of_patient = QStringLiteral("Bob");
         request.disease = s.disease;
         request.age = 40;
         request.date_of_registration = QStringLiteral("2024-01-02");
         request.useCase = QStringLiteral("research");
         request.folder_id = QString::number(s.doctor) + QStringLiteral("/Bob");
         const AddPatientsResponse answer = runTask(r.addPatientsAPI(request));
         expectSuccess(answer.meta, "Patient added successfully");
         ASSERT_TRUE(answer.data);
         // The new patient must get an id above the seeded record's; a missing id reads as 0 and
         // fails the check.
         EXPECT_GT(answer.data->id.value_or(0), s.record);
         EXPECT_EQ(answer.data->doctor_id, s.doctor);
         EXPECT_EQ(answer.data->disease, s.disease);
         EXPECT_EQ(answer.data->age, 40);
         EXPECT_EQ(answer.data->folder_id, request.folder_id);
         EXPECT_TRUE(answer.data->createdAt.isValid());
     }},
    {"editPatients",
     [](RestAnswer &test, NetworkRepository &r, const Seeded &s) {
         EditPatientsRequest request;
         request.patient_id = s.record;
         request.name_of_patient = QStringLiteral("Anna B");
         request.date_of_registration = QStringLiteral("2024-01-02");
         request.folder_id = QString::number(s.doctor) + QStringLiteral("/Anna");
         const EditPatientsResponse answer = runTask(r.editPatientsAPI(request));
         expectSuccess(answer.meta, "Patient updated successfully");
         // The edit answers with a one-element list holding 1, and the stored record is then read
         // back to prove that the new name landed.
         EXPECT_EQ(answer.data, QList<qint64>{1});
         EXPECT_EQ(test.rest.record(s.record).at("name_of_patient"), "Anna B");
     }},
    {"deletePatients",
     [](RestAnswer &test, NetworkRepository &r, const Seeded &s) {
         const DeletePatientsResponse answer = runTask(r.deletePatientsAPI(DeletePatientsRequest{s.record}));
         expectSuccess(answer.meta, "Patient deleted successfully");
         EXPECT_EQ(answer.data, 1);
         // After the delete the server no longer holds the record, which reads back as null.
         EXPECT_TRUE(test.rest.record(s.record).is_null());
     }},
    {"listPatientsOfCategory",
     [](RestAnswer &, NetworkRepository &r, const Seeded &s) {
         const ListPatientsResponse answer = runTask(
             r.listPatientsOfCategoryAPI(GetPatientsListOfCategoryRequestBody{s.doctor, s.category}));
         ASSERT_TRUE(answer.meta);
         expectSuccess(*answer.meta, "Patients fetched successfully");
         ASSERT_EQ(answer.data.size(), 1);
         EXPECT_EQ(answer.data.first().id, s.record);
     }},
    {"listDiseases",
     [](RestAnswer &, NetworkRepository &r, const Seeded &s) {
         const ListDiseasesResponse answer = runTask(r.listDiseasesAPI(ListDiseasesRequest{s.doctor}));
         expectSuccess(answer.meta, "Diseases fetched successfully");
         ASSERT_EQ(answer.data.size(), 1);
         EXPECT_EQ(answer.data.first().id, s.disease);
         EXPECT_EQ(answer.data.first().doctor_id, s.doctor);
         EXPECT_EQ(answer.data.first().title, QStringLiteral("Asthma"));
         EXPECT_TRUE(answer.data.first().updatedAt.has_value());
     }},
    {"addDiseases",
     [](RestAnswer &, NetworkRepository &r, const Seeded &s) {
         const AddDiseasesResponse answer
             = runTask(r.addDiseasesAPI(AddDiseasesRequest{s.doctor, QStringLiteral("Diabetes")}));
         expectSuccess(answer.meta, "Disease added successfully");
         ASSERT_TRUE(answer.data);
         EXPECT_EQ(answer.data->title, QStringLiteral("Diabetes"));
         EXPECT_EQ(answer.data->doctor_id, s.doctor);
         EXPECT_TRUE(answer.data->createdAt.isValid());
     }},
    {"editDiseases",
     [](RestAnswer &, NetworkRepository &r, const Seeded &s) {
         const EditDiseasesResponse answer
             = runTask(r.editDiseasesAPI(EditDiseasesRequest{s.disease, QStringLiteral("Asthma, severe")}));
         expectSuccess(answer.meta, "Disease updated successfully");
         EXPECT_EQ(answer.data, QList<qint64>{1});
     }},
    {"deleteDiseases",
     [](RestAnswer &, NetworkRepository &r, const Seeded &s) {
         const DeleteDiseasesResponse answer = runTask(r.deleteDiseasesAPI(DeleteDiseasesRequest{s.disease}));
         expectSuccess(answer.meta, "Disease deleted successfully");
         EXPECT_EQ(answer.data, 1);
     }},
    {"listCategory",
     [](RestAnswer &, NetworkRepository &r, const Seeded &s) {
         const ListCategoryResponseBody answer = runTask(r.listCategoryAPI(ListCategoryRequestBody{s.doctor}));
         expectSuccess(answer.meta, "Categories fetched successfully");
         ASSERT_EQ(answer.data.size(), 1);
         EXPECT_EQ(answer.data.first().id, s.category);
         EXPECT_EQ(answer.data.first().title, QStringLiteral("Cardio"));
         EXPECT_TRUE(answer.data.first().createdAt.isValid());
     }},
    {"addCategory",
     [](RestAnswer &, NetworkRepository &r, const Seeded &s) {
         const AddCategoryResponseBody answer
             = runTask(r.addCategoryAPI(AddCategoryRequestBody{s.doctor, QStringLiteral("Neuro")}));
         expectSuccess(answer.meta, "Category added successfully");
         ASSERT_TRUE(answer.data);
         EXPECT_EQ(answer.data->title, QStringLiteral("Neuro"));
         EXPECT_EQ(answer.data->doctor_id, s.doctor);
     }},
    {"editCategory",
     [](RestAnswer &test, NetworkRepository &r, const Seeded &s) {
         const NullResponseBody answer
             = runTask(r.editCategoryAPI(EditCategoryRequestBody{s.category, QStringLiteral("Cardiology")}));
         expectSuccess(answer.meta, "Category updated successfully");
         // Category edits and deletes both decode into NullResponseBody, whose data is raw JSON:
         // the edit answers with the array [1] and the delete with the bare number 1, and a
         // missing data becomes null so neither comparison passes.
         EXPECT_EQ(answer.data.value_or(nullptr).dump(), "[1]");
         EXPECT_EQ(test.rest.categories(s.doctor).at(0).at("title"), "Cardiology");
     }},
    {"deleteCategory",
     [](RestAnswer &test, NetworkRepository &r, const Seeded &s) {
         const NullResponseBody answer = runTask(r.deleteCategoryAPI(DeleteCategoryRequestBody{s.category}));
         expectSuccess(answer.meta, "Category deleted successfully");
         EXPECT_EQ(answer.data.value_or(nullptr).dump(), "1");
         EXPECT_TRUE(test.rest.categories(s.doctor).empty());
     }},
    {"listCategoryField",
     [](RestAnswer &, NetworkRepository &r, const Seeded &s) {
         const ListCategoryFieldResponse answer
             = runTask(r.listCategoryFieldAPI(ListCategoryFieldRequest{s.category}));
         expectSuccess(answer.meta, "Category fields fetched successfully");
         ASSERT_EQ(answer.data.size(), 1);
         EXPECT_EQ(answer.data.first().id, s.field);
         EXPECT_EQ(answer.data.first().category_id, s.category);
         EXPECT_EQ(answer.data.first().title, QStringLiteral("Blood pressure"));
         EXPECT_TRUE(answer.data.first().updatedAt.isValid());
     }},
    {"editCategoryField",
     [](RestAnswer &test, NetworkRepository &r, const Seeded &s) {
         const NullResponseBody answer
             = runTask(r.editCategoryFieldAPI(EditCategoryFieldRequestBody{s.field, QStringLiteral("BP")}));
         expectSuccess(answer.meta, "Category field updated successfully");
         // Only meta and the title the server now stores are checked for a field edit.
         EXPECT_EQ(test.rest.categoryFields(s.category).at(0).at("title"), "BP");
     }},
    {"deleteCategoryField",
     [](RestAnswer &test, NetworkRepository &r, const Seeded &s) {
         const NullResponseBody answer = runTask(r.deleteCategoryFieldAPI(DeleteCategoryFieldRequest{s.field}));
         expectSuccess(answer.meta, "Category field deleted successfully");
         EXPECT_TRUE(test.rest.categoryFields(s.category).empty());
     }},
    {"windowsSignIn",
     [](RestAnswer &test, NetworkRepository &r, const Seeded &s) {
         // Signs in to the identity service first; the REST server exchanges that identity token
         // for the seeded doctor's profile and its own session token, which must map back to the
         // same doctor.
         const QString idToken = test.idTokenFor(answerEmail, false);
         const SignUpResponse answer = runTask(r.windowsSignInAPI(WindowsLoginRequestBody{idToken}));
         expectSuccess(answer.meta, "Login successful");
         ASSERT_TRUE(answer.data);
         EXPECT_EQ(answer.data->id, s.doctor);
         EXPECT_EQ(answer.data->username, answerEmail);
         EXPECT_EQ(answer.data->name, QStringLiteral("Dr Doc"));
         EXPECT_EQ(answer.data->storage_type, QStringLiteral("firebase"));
         ASSERT_TRUE(answer.data->token);
         EXPECT_EQ(test.rest.doctorIdForToken(answer.data->token->toStdString()), s.doctor);
     }},
    {"desktopSignUp",
     [](RestAnswer &test, NetworkRepository &r, const Seeded &) {
         const QString address = QStringLiteral("new.doctor@example.com");
         // A new address goes through sign-up, so the doctor is registered against a fresh
         // identity account.
         const QString idToken = test.idTokenFor(address, true);
         const RegisterDoctorDesktopResponse answer
             = runTask(r.desktopSignUpAPI(RegisterDoctorDesktopRequest{idToken, QStringLiteral("Dr New")}));
         ASSERT_TRUE(answer.meta);
         expectSuccess(*answer.meta, "Doctor registered successfully");
         ASSERT_TRUE(answer.data);
         EXPECT_EQ(answer.data->username, address);
         EXPECT_EQ(answer.data->name, QStringLiteral("Dr New"));
         ASSERT_TRUE(answer.data->uid && answer.data->token && answer.data->id);
         EXPECT_EQ(test.rest.doctorIdForToken(answer.data->token->toStdString()), *answer.data->id);
         bool registered = false;
         // The returned uid must belong to the identity account created for this very address, not
         // merely to some account.
         for (const FakeIdentityAccount &account : test.identity.accounts())
             registered = registered || (account.email == address.toStdString() && account.uid == answer.data->uid->toStdString());
         EXPECT_TRUE(registered) << "the identity account's uid";
     }},
    {"deleteAccount",
     [](RestAnswer &test, NetworkRepository &r, const Seeded &) {
         const DeleteDoctorResponseBody answer = runTask(r.deleteAccountAPI(DeleteAccountRequestBody{true}));
         expectSuccess(answer.meta, "Account deleted successfully");
         // The seed holds only one doctor, so deleting the signed-in account must leave the server
         // with none.
         EXPECT_TRUE(test.rest.doctors().empty());
     }},
};

// Joins the fixture with the case table so that each entry runs as its own test.
class RestAnswers : public RestAnswer, public ::testing::WithParamInterface<RestAnswerCase> {};

TEST_P(RestAnswers, DecodeIntoTheirOwnModel)
{
    GetParam().check(*this, *repository, seeded);
}

// Names each instance after its case, so a failure reads as
// All/RestAnswers.DecodeIntoTheirOwnModel/listPatients.
INSTANTIATE_TEST_SUITE_P(All, RestAnswers, ::testing::ValuesIn(answers),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
