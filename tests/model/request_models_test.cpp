/*
 * Pins the exact JSON text that each request model's toJson writes, key order included, and checks
 * that request bodies are read back with fromJson. The rows show the writing rules. In the patient
 * add and edit bodies, optional members left unset are omitted, while an empty string or empty
 * list is still written. The list, catalogue and account bodies write unset members as null. Each
 * BodyCase's body is built when the suites are instantiated, before any test runs.
 */
#include "model/model_test_support.h"

#include "services/api/rest_calls.h"

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

// body is already encoded, so a row only compares its dump with expected. expected must match
// nlohmann's compact output byte for byte.
struct BodyCase {
    const char *name;
    Json body;
    std::string expected;
};

void PrintTo(const BodyCase &row, std::ostream *out) { *out << row.name; }

class RequestBodyTest : public ::testing::TestWithParam<BodyCase> {};

// Json is an ordered_json, so dump keeps the order in which toJson inserted keys. That order need
// not follow the struct's members: the minimal record is initialised with avatar_url and folder_id
// before useCase, yet its expected text writes useCase first.
TEST_P(RequestBodyTest, WritesTheExactBody)
{
    EXPECT_EQ(GetParam().body.dump(), GetParam().expected);
}

// Sets only the members whose keys appear in AddMinimalHasSixKeys. Designated initialisers must
// follow declaration order, or the code does not compile.
const AddPatientsRequest minimalRecord{
    .doctor_id = 7,
    .name_of_patient = QStringLiteral("Ann"),
    .date_of_registration = QStringLiteral("15/1/2024"),
    .avatar_url = QStringLiteral("https://avatars.test/api/?name=Ann"),
    .folder_id = QStringLiteral("7/Ann"),
    .useCase = QStringLiteral("doctor"),
};

// Copies the minimal record and fills every optional member, so AddFull shows where each optional
// key falls among the required ones.
AddPatientsRequest fullRecord()
{
    AddPatientsRequest request = minimalRecord;
    request.phone_of_patient = QStringLiteral("+1 555");
    request.disease = 4;
    request.age = 30;
    request.sex = QStringLiteral("F");
    request.category_id = 3;
    request.category_data = Json::parse(R"([{"id":1,"text":"A+"}])");
    return request;
}

// A null QString and an empty array are still written, as "" and [], so "set but empty" differs
// from unset. category_id, left unset, is omitted.
AddPatientsRequest recordWithEmptyValues()
{
    AddPatientsRequest request = minimalRecord;
    request.phone_of_patient = QString();
    request.category_data = Json::array();
    return request;
}

// patient_id is left unset here, and EditMinimalWithoutPatientId shows its key is then omitted
// rather than written as null.
const EditPatientsRequest minimalEdit{
    .name_of_patient = QStringLiteral("Ann"),
    .date_of_registration = QStringLiteral("15/1/2024"),
    .avatar_url = QStringLiteral("a"),
    .folder_id = QStringLiteral("7/Ann"),
};

// Age 0 and an empty category list check that zero and empty values are written and not dropped.
EditPatientsRequest fullEdit()
{
    EditPatientsRequest request = minimalEdit;
    request.patient_id = 12;
    request.phone_of_patient = QStringLiteral("1");
    request.disease = 4;
    request.age = 0;
    request.sex = QStringLiteral("M");
    request.category_id = 3;
    request.category_data = Json::array();
    return request;
}

// The same unset doctor_id that the patient add body would omit is written as null by
// ListPatientsRequest and GetPatientsListOfCategoryRequestBody. The 64-bit row uses a value a
// double cannot hold exactly, to show it is written as the exact integer.
INSTANTIATE_TEST_SUITE_P(
    Records, RequestBodyTest,
    ::testing::Values(
        BodyCase{"AddMinimalHasSixKeys", minimalRecord.toJson(),
                 R"({"doctor_id":7,"name_of_patient":"Ann","date_of_registration":"15/1/2024","useCase":"doctor","avatar_url":"https://avatars.test/api/?name=Ann","folder_id":"7/Ann"})"},
        BodyCase{"AddFull", fullRecord().toJson(),
                 R"({"doctor_id":7,"name_of_patient":"Ann","phone_of_patient":"+1 555","disease":4,"date_of_registration":"15/1/2024","age":30,"sex":"F","useCase":"doctor","avatar_url":"https://avatars.test/api/?name=Ann","folder_id":"7/Ann","category_id":3,"category_data":[{"id":1,"text":"A+"}]})"},
        BodyCase{"AddEmptyTextAndListArePresent", recordWithEmptyValues().toJson(),
                 R"({"doctor_id":7,"name_of_patient":"Ann","phone_of_patient":"","date_of_registration":"15/1/2024","useCase":"doctor","avatar_url":"https://avatars.test/api/?name=Ann","folder_id":"7/Ann","category_data":[]})"},
        BodyCase{"EditMinimalWithoutPatientId", minimalEdit.toJson(),
                 R"({"name_of_patient":"Ann","date_of_registration":"15/1/2024","avatar_url":"a","folder_id":"7/Ann"})"},
        BodyCase{"EditFull", fullEdit().toJson(),
                 R"({"patient_id":12,"name_of_patient":"Ann","phone_of_patient":"1","disease":4,"date_of_registration":"15/1/2024","age":0,"sex":"M","avatar_url":"a","folder_id":"7/Ann","category_id":3,"category_data":[]})"},
        BodyCase{"ListWithDoctor", ListPatientsRequest{.doctor_id = 7}.toJson(), R"({"doctor_id":7})"},
        BodyCase{"ListWithoutDoctor", ListPatientsRequest{}.toJson(), R"({"doctor_id":null})"},
        BodyCase{"ListWith64BitDoctor", ListPatientsRequest{.doctor_id = Q_INT64_C(9007199254740993)}.toJson(),
                 R"({"doctor_id":9007199254740993})"},
        BodyCase{"DeleteRecord12", DeletePatientsRequest{.patient_id = 12}.toJson(), R"({"patient_id":12})"},
        BodyCase{"ListOfCategory", GetPatientsListOfCategoryRequestBody{.doctor_id = 7, .category_id = 3}.toJson(),
                 R"({"doctor_id":7,"category_id":3})"},
        BodyCase{"ListOfCategoryWithoutValues", GetPatientsListOfCategoryRequestBody{}.toJson(),
                 R"({"doctor_id":null,"category_id":null})"}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Catalogues, RequestBodyTest,
    ::testing::Values(
        BodyCase{"ListDiseasesWithoutDoctor", ListDiseasesRequest{}.toJson(), R"({"doctor_id":null})"},
        BodyCase{"AddDisease", AddDiseasesRequest{.doctor_id = 7, .title = QStringLiteral("Flu \"B\"")}.toJson(),
                 R"({"doctor_id":7,"title":"Flu \"B\""})"},
        BodyCase{"AddDiseaseWithoutValues", AddDiseasesRequest{}.toJson(), R"({"doctor_id":null,"title":null})"},
        BodyCase{"EditDisease", EditDiseasesRequest{.disease_id = 4, .title = QStringLiteral("Zoë")}.toJson(),
                 "{\"disease_id\":4,\"title\":\"Zo\xc3\xab\"}"},
        BodyCase{"DeleteDisease", DeleteDiseasesRequest{.disease_id = 4}.toJson(), R"({"disease_id":4})"},
        BodyCase{"ListCategories", ListCategoryRequestBody{.doctor_id = 7}.toJson(), R"({"doctor_id":7})"},
        BodyCase{"AddCategory", AddCategoryRequestBody{.doctor_id = 7, .title = QStringLiteral("Cardio")}.toJson(),
                 R"({"doctor_id":7,"title":"Cardio"})"},
        BodyCase{"EditCategoryWithoutTitle", EditCategoryRequestBody{.category_id = 3}.toJson(),
                 R"({"category_id":3,"title":null})"},
        BodyCase{"DeleteCategory", DeleteCategoryRequestBody{.category_id = 3}.toJson(), R"({"category_id":3})"},
        BodyCase{"ListCategoryFields", ListCategoryFieldRequest{.category_id = 3}.toJson(), R"({"category_id":3})"},
        BodyCase{"EditCategoryField",
                 EditCategoryFieldRequestBody{.category_field_id = 5, .title = QStringLiteral("Blood")}.toJson(),
                 R"({"category_field_id":5,"title":"Blood"})"},
        BodyCase{"DeleteCategoryField", DeleteCategoryFieldRequest{.category_field_id = 5}.toJson(),
                 R"({"category_field_id":5})"}),
    [](const auto &info) { return std::string(info.param.name); });

// An unset token or name is written as null, and confirm_delete is written as the JSON literal
// true.
INSTANTIATE_TEST_SUITE_P(
    Account, RequestBodyTest,
    ::testing::Values(
        BodyCase{"Login", WindowsLoginRequestBody{.id_token = QStringLiteral("idt")}.toJson(), R"({"id_token":"idt"})"},
        BodyCase{"LoginWithoutToken", WindowsLoginRequestBody{}.toJson(), R"({"id_token":null})"},
        BodyCase{"SignUp", RegisterDoctorDesktopRequest{.id_token = QStringLiteral("idt"), .name = QStringLiteral("Ann")}.toJson(),
                 R"({"id_token":"idt","name":"Ann"})"},
        BodyCase{"SignUpWithoutName", RegisterDoctorDesktopRequest{.id_token = QStringLiteral("idt")}.toJson(),
                 R"({"id_token":"idt","name":null})"},
        BodyCase{"DeleteAccount", DeleteAccountRequestBody{.confirm_delete = true}.toJson(), R"({"confirm_delete":true})"}),
    [](const auto &info) { return std::string(info.param.name); });

// The fake server reads request bodies back with fromJson.
TEST(RequestModelDecoding, ReadsBackWhatItWrote)
{
    // Reading the full body back and writing it again must reproduce the same text. The typed
    // members must also hold the values, so no key is lost, renamed or reordered across the round
    // trip.
    const AddPatientsRequest back = AddPatientsRequest::fromJson(fullRecord().toJson());
    EXPECT_EQ(back.toJson(), fullRecord().toJson());
    EXPECT_EQ(back.age, 30);
    EXPECT_EQ(back.name_of_patient, QStringLiteral("Ann"));
}

TEST(RequestModelDecoding, RequiresTheKeysThatAreAlwaysWritten)
{
    // Erasing one of the keys that toJson always writes shows fromJson requires it. A required key
    // present as null fails with a different message, so missing and null are told apart.
    Json body = minimalRecord.toJson();
    body.erase("name_of_patient");
    EXPECT_EQ(outcomeOf([&] { return AddPatientsRequest::fromJson(body).toJson(); }),
              typeError("name_of_patient: required key is missing"));
    EXPECT_EQ(outcomeOf([&] { return DeletePatientsRequest::fromJson(Json::parse(R"({"patient_id":null})")).toJson(); }),
              typeError("patient_id: required value is null"));
}

} // namespace
