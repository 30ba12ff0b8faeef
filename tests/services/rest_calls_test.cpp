/*
 * Checks, for every NetworkRepository call, the exact HTTP verb, path, Content-Type and JSON body
 * it sends, and that it decodes the answer into its own model. A fake HTTP server answers any
 * POST, PUT or DELETE with the same refusal. outcome() turns the settled call into either the
 * decoded meta message or the failure's text, so a call that reaches the server and decodes yields
 * "message: refused". Each table entry pairs a call with the request it must produce, and the test
 * compares the single recorded request against it field by field.
 */
#include "services/api/network_repository.h"
#include "services/session_fixture.h"
#include "support/fake_http_server.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include <functional>

namespace {

// Every call decodes this refusal, so the table sees each answer decoded
// into its own model.
const std::string refusal = R"({"meta":{"code":400,"success":false,"message":"refused"},"data":null})";

// Tells whether a response's meta is an optional, so outcome() can read its message in either
// shape.
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// "message: <meta.message>" of the decoded answer, or the failure's text.
template <typename Response>
std::string outcome(QCoro::Task<Response> call)
{
    // Settles the task into either its value or its exception, so a failed call is reported as
    // text rather than thrown.
    const Result<Response> result = settled(std::move(call));
    if (const std::exception_ptr failure = errorOf(result)) {
        try {
            // Rethrown only to reach the message; a failure not derived from std::exception is not
            // caught here and leaves outcome().
            std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            return std::string("failed: ") + error.what();
        }
    }
    const Response &response = std::get<Response>(result);
    std::optional<QString> message;
    // Chosen at compile time: an absent optional meta reports "none", while a plain meta is read
    // directly.
    if constexpr (IsOptional<decltype(response.meta)>::value)
        message = response.meta ? response.meta->message : std::nullopt;
    else
        message = response.meta.message;
    return "message: " + message.value_or(QStringLiteral("none")).toStdString();
}

struct CallCase {
    const char *name;
    std::function<std::string(NetworkRepository &)> call;
    const char *verb;
    const char *path;
    const char *body;
};

void PrintTo(const CallCase &c, std::ostream *out)
{
    *out << c.name;
}

// Only the required fields are set, so the minimal case shows which optional fields are left out
// of the body; avatar_url still goes out as an empty string though nothing sets it.
AddPatientsRequest newRecord()
{
    AddPatientsRequest request;
    request.doctor_id = 7;
    request.name_of_patient = QStringLiteral("Ann");
    request.date_of_registration = QStringLiteral("2024-01-02");
    request.useCase = QStringLiteral("doctor");
    request.folder_id = QStringLiteral("f1");
    return request;
}

EditPatientsRequest changedRecord()
{
    EditPatientsRequest request;
    request.patient_id = 12;
    request.name_of_patient = QStringLiteral("Ann");
    request.date_of_registration = QStringLiteral("2024-01-02");
    request.folder_id = QStringLiteral("f1");
    return request;
}

// Bodies are compared as exact strings, so key order and the omission of unset fields are part of
// each expectation.
const CallCase calls[] = {
    {"listPatients",
     [](NetworkRepository &r) { return outcome(r.listPatientsAPI(ListPatientsRequest{7})); },
     "PUT", "/v1/doctor/list-patient/", R"({"doctor_id":7})"},
    {"listPatientsWithoutDoctor",
     [](NetworkRepository &r) { return outcome(r.listPatientsAPI(ListPatientsRequest{})); },
     "PUT", "/v1/doctor/list-patient/", R"({"doctor_id":null})"},
    {"addPatientsMinimal",
     [](NetworkRepository &r) { return outcome(r.addPatientsAPI(newRecord())); },
     "POST", "/v1/doctor/add-patient/",
     R"({"doctor_id":7,"name_of_patient":"Ann","date_of_registration":"2024-01-02","useCase":"doctor",)"
     R"("avatar_url":"","folder_id":"f1"})"},
    {"addPatientsFull",
     [](NetworkRepository &r) {
         // Fills every optional field to show where each one sits in the body; category_data goes
         // out as nested JSON, not as a string.
         AddPatientsRequest request = newRecord();
         request.phone_of_patient = QStringLiteral("555");
         request.disease = 3;
         request.age = 40;
         request.sex = QStringLiteral("F");
         request.category_id = 9;
         request.category_data = nlohmann::ordered_json::parse(R"([{"id":1,"text":"x"}])");
         return outcome(r.addPatientsAPI(request));
     },
     "POST", "/v1/doctor/add-patient/",
     R"({"doctor_id":7,"name_of_patient":"Ann","phone_of_patient":"555","disease":3,)"
     R"("date_of_registration":"2024-01-02","age":40,"sex":"F","useCase":"doctor","avatar_url":"",)"
     R"("folder_id":"f1","category_id":9,"category_data":[{"id":1,"text":"x"}]})"},
    {"editPatients",
     [](NetworkRepository &r) { return outcome(r.editPatientsAPI(changedRecord())); },
     "PUT", "/v1/doctor/edit-patient/",
     R"({"patient_id":12,"name_of_patient":"Ann","date_of_registration":"2024-01-02","avatar_url":"",)"
     R"("folder_id":"f1"})"},
    {"deletePatients",
     [](NetworkRepository &r) { return outcome(r.deletePatientsAPI(DeletePatientsRequest{12})); },
     "DELETE", "/v1/doctor/delete-patient/", R"({"patient_id":12})"},
    {"listPatientsOfCategory",
     [](NetworkRepository &r) {
         return outcome(r.listPatientsOfCategoryAPI(GetPatientsListOfCategoryRequestBody{7, 9}));
     },
     "PUT", "/v1/doctor/list-patient-of-category/", R"({"doctor_id":7,"category_id":9})"},
    {"listDiseases",
     [](NetworkRepository &r) { return outcome(r.listDiseasesAPI(ListDiseasesRequest{7})); },
     "PUT", "/v1/doctor/list-disease/", R"({"doctor_id":7})"},
    {"addDiseases",
     [](NetworkRepository &r) { return outcome(r.addDiseasesAPI(AddDiseasesRequest{7, QStringLiteral("Asthma")})); },
     "POST", "/v1/doctor/add-disease/", R"({"doctor_id":7,"title":"Asthma"})"},
    {"editDiseases",
     [](NetworkRepository &r) {
         return outcome(r.editDiseasesAPI(EditDiseasesRequest{3, QStringLiteral("Asthma")}));
     },
     "PUT", "/v1/doctor/edit-disease/", R"({"disease_id":3,"title":"Asthma"})"},
    {"deleteDiseases",
     [](NetworkRepository &r) { return outcome(r.deleteDiseasesAPI(DeleteDiseasesRequest{3})); },
     "DELETE", "/v1/doctor/delete-disease/", R"({"disease_id":3})"},
    {"listCategory",
     [](NetworkRepository &r) { return outcome(r.listCategoryAPI(ListCategoryRequestBody{7})); },
     "PUT", "/v1/doctor/list-category/", R"({"doctor_id":7})"},
    {"addCategory",
     [](NetworkRepository &r) {
         return outcome(r.addCategoryAPI(AddCategoryRequestBody{7, QStringLiteral("Cardio")}));
     },
     "POST", "/v1/doctor/add-category/", R"({"doctor_id":7,"title":"Cardio"})"},
    {"editCategory",
     [](NetworkRepository &r) {
         return outcome(r.editCategoryAPI(EditCategoryRequestBody{9, QStringLiteral("Cardio")}));
     },
     "PUT", "/v1/doctor/edit-category/", R"({"category_id":9,"title":"Cardio"})"},
    {"deleteCategory",
     [](NetworkRepository &r) { return outcome(r.deleteCategoryAPI(DeleteCategoryRequestBody{9})); },
     "DELETE", "/v1/doctor/delete-category/", R"({"category_id":9})"},
    {"listCategoryField",
     [](NetworkRepository &r) { return outcome(r.listCategoryFieldAPI(ListCategoryFieldRequest{9})); },
     "PUT", "/v1/doctor/list-category-field/", R"({"category_id":9})"},
    {"editCategoryField",
     [](NetworkRepository &r) {
         return outcome(r.editCategoryFieldAPI(EditCategoryFieldRequestBody{5, QStringLiteral("BP")}));
     },
     "PUT", "/v1/doctor/edit-category-field/", R"({"category_field_id":5,"title":"BP"})"},
    {"deleteCategoryField",
     [](NetworkRepository &r) { return outcome(r.deleteCategoryFieldAPI(DeleteCategoryFieldRequest{5})); },
     "DELETE", "/v1/doctor/delete-category-field/", R"({"category_field_id":5})"},
    {"windowsSignIn",
     [](NetworkRepository &r) {
         return outcome(r.windowsSignInAPI(WindowsLoginRequestBody{QStringLiteral("idt")}));
     },
     "POST", "/v1/doctor/login-doctor-windows-platform/", R"({"id_token":"idt"})"},
    {"desktopSignUp",
     [](NetworkRepository &r) {
         return outcome(r.desktopSignUpAPI(RegisterDoctorDesktopRequest{QStringLiteral("idt"), QStringLiteral("Dr A")}));
     },
     "POST", "/v1/doctor/signup-doctor-windows-platform/", R"({"id_token":"idt","name":"Dr A"})"},
    {"deleteAccount",
     [](NetworkRepository &r) { return outcome(r.deleteAccountAPI(DeleteAccountRequestBody{true})); },
     "POST", "/v1/doctor/delete-account", R"({"confirm_delete":true})"},
};

class RestCall : public SessionFixture, public ::testing::WithParamInterface<CallCase> {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Every write verb on any path answers the refusal, so whatever path a call uses it gets a
        // body to decode; GET has no route.
        for (const char *verb : {"POST", "PUT", "DELETE"}) {
            server.route(verb, ".*", [](const httplib::Request &, httplib::Response &response) {
                FakeHttpServer::setJson(response, refusal);
            });
        }
        server.start();
        // The manager is built only after the server has started, with its origin as base address.
        manager = valueOrThrow(settled(getAuthNetworkManager(server.origin() + QLatin1Char('/'))));
    }

    FakeHttpServer server;
    std::shared_ptr<NetworkManager> manager;
};

TEST_P(RestCall, SendsItsVerbPathAndBodyAndDecodesItsModel)
{
    const CallCase &c = GetParam();
    NetworkRepository repository(manager);

    // A call that reaches the server and decodes the refusal returns this text; a decode failure
    // shows up as "failed: " and its message.
    EXPECT_EQ(c.call(repository), "message: refused");

    const auto sent = server.requests();
    // Exactly one request per call, so neither a retry nor an extra request passes.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, c.verb);
    EXPECT_EQ(sent[0].target, c.path);
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].body, c.body);
}

// Names each instance after its case, so a failure reads as
// All/RestCall.SendsItsVerbPathAndBodyAndDecodesItsModel/listPatients.
INSTANTIATE_TEST_SUITE_P(All, RestCall, ::testing::ValuesIn(calls),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
