/*
 * Checks the REST endpoint table and the call descriptors built on it. Each AuthEndpoints accessor
 * must give exactly its path and method, with no headers and no body. Each endpoint's text form
 * names header and body keys but never their values. The call check expands the VANDRO_REST_CALLS
 * list into descriptors built by describe. Each descriptor records the endpoint, the keys of a
 * default request and whether the response decodes from an empty object. Each descriptor is then
 * matched by name against a row of expected values.
 */
#include "model/decode_error.h"
#include "services/api/rest_calls.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// One expected endpoint: the accessor to call, its path, the method's text form as toString prints
// it, and the HTTP verb bytes.
struct EndpointCase {
    const char *name;
    AuthEndpoint (*accessor)();
    const char *path;
    const char *methodText;
    const char *verb;
};

void PrintTo(const EndpointCase &row, std::ostream *out) { *out << row.name; }

class EndpointTableTest : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(EndpointTableTest, HasItsPathAndMethodAndNothingElse)
{
    const EndpointCase &row = GetParam();
    const AuthEndpoint endpoint = row.accessor();
    EXPECT_EQ(endpoint.path, QLatin1String(row.path));
    EXPECT_EQ(toString(endpoint.method), QLatin1String(row.methodText));
    EXPECT_EQ(httpVerb(endpoint.method), QByteArray(row.verb));
    EXPECT_TRUE(endpoint.headers.isEmpty());
    // An endpoint without a body converts to false.
    EXPECT_FALSE(endpoint.body);
}

// Every path but deleteAccount ends in a slash; that row's name records the exception so it is not
// taken for a typo.
INSTANTIATE_TEST_SUITE_P(
    AuthEndpoints, EndpointTableTest,
    ::testing::Values(
        EndpointCase{"listPatients", AuthEndpoints::listPatients, "/v1/doctor/list-patient/", "Method.put", "PUT"},
        EndpointCase{"addPatient", AuthEndpoints::addPatient, "/v1/doctor/add-patient/", "Method.post", "POST"},
        EndpointCase{"editPatients", AuthEndpoints::editPatients, "/v1/doctor/edit-patient/", "Method.put", "PUT"},
        EndpointCase{"deletePatients", AuthEndpoints::deletePatients, "/v1/doctor/delete-patient/", "Method.delete",
                     "DELETE"},
        EndpointCase{"listPatientOfCategory", AuthEndpoints::listPatientOfCategory,
                     "/v1/doctor/list-patient-of-category/", "Method.put", "PUT"},
        EndpointCase{"listDiseases", AuthEndpoints::listDiseases, "/v1/doctor/list-disease/", "Method.put", "PUT"},
        EndpointCase{"addDiseases", AuthEndpoints::addDiseases, "/v1/doctor/add-disease/", "Method.post", "POST"},
        EndpointCase{"editDiseases", AuthEndpoints::editDiseases, "/v1/doctor/edit-disease/", "Method.put", "PUT"},
        EndpointCase{"deleteDiseases", AuthEndpoints::deleteDiseases, "/v1/doctor/delete-disease/", "Method.delete",
                     "DELETE"},
        EndpointCase{"listCategory", AuthEndpoints::listCategory, "/v1/doctor/list-category/", "Method.put", "PUT"},
        EndpointCase{"addCategory", AuthEndpoints::addCategory, "/v1/doctor/add-category/", "Method.post", "POST"},
        EndpointCase{"editCategory", AuthEndpoints::editCategory, "/v1/doctor/edit-category/", "Method.put", "PUT"},
        EndpointCase{"deleteCategory", AuthEndpoints::deleteCategory, "/v1/doctor/delete-category/", "Method.delete",
                     "DELETE"},
        EndpointCase{"listCategoryField", AuthEndpoints::listCategoryField, "/v1/doctor/list-category-field/",
                     "Method.put", "PUT"},
        EndpointCase{"editCategoryField", AuthEndpoints::editCategoryField, "/v1/doctor/edit-category-field/",
                     "Method.put", "PUT"},
        EndpointCase{"deleteCategoryField", AuthEndpoints::deleteCategoryField, "/v1/doctor/delete-category-field/",
                     "Method.delete", "DELETE"},
        EndpointCase{"windowsLogIn", AuthEndpoints::windowsLogIn, "/v1/doctor/login-doctor-windows-platform/",
                     "Method.post", "POST"},
        EndpointCase{"windowsSignUp", AuthEndpoints::windowsSignUp, "/v1/doctor/signup-doctor-windows-platform/",
                     "Method.post", "POST"},
        EndpointCase{"deleteAccountWithoutTrailingSlash", AuthEndpoints::deleteAccount, "/v1/doctor/delete-account",
                     "Method.post", "POST"}),
    [](const auto &info) { return std::string(info.param.name); });

// Empty headers print as {} and an absent body as null.
TEST(AuthEndpointText, ShowsPathMethodAndAnAbsentBodyAsNull)
{
    EXPECT_EQ(AuthEndpoints::listPatients().toString(),
              "AuthEndpoint{path: /v1/doctor/list-patient/, method: Method.put, headers: {}, body: null}");
    EXPECT_EQ(AuthEndpoints::deletePatients().toString(),
              "AuthEndpoint{path: /v1/doctor/delete-patient/, method: Method.delete, headers: {}, body: null}");
}

// The header value and the request's token both contain "secret", so the final check proves that
// no value reached the text.
TEST(AuthEndpointText, NamesHeaderAndBodyKeysButNeverTheirValues)
{
    AuthEndpoint endpoint = AuthEndpoints::windowsLogIn();
    endpoint.headers.insert(QStringLiteral("X-Trace"), QStringLiteral("trace-secret"));
    endpoint.body = RegisterDoctorDesktopRequest{.id_token = QStringLiteral("token-secret"),
                                                 .name = QStringLiteral("Ann")}
                        .toJson();
    const QString text = endpoint.toString();
    // Body keys appear in the request's own order, id_token before name.
    EXPECT_EQ(text, "AuthEndpoint{path: /v1/doctor/login-doctor-windows-platform/, method: Method.post, "
                    "headers: {X-Trace}, body: {id_token, name}}");
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
}

// Each call descriptor binds the endpoint, request and response of its call.
struct CallCase {
    const char *name;
    QString path;
    QByteArray verb;
    QStringList requestKeys;  // of a default request
    bool acceptsAnswerWithoutMeta;
};

void PrintTo(const CallCase &row, std::ostream *out) { *out << row.name; }

// Builds a descriptor from a call type. The default request's JSON keys are taken in order, the
// response is decoded from an empty object, and the endpoint supplies the path and verb. Only a
// DecodeError marks the response as needing more than an empty object; any other exception leaves
// the function.
template <typename Call>
CallCase describe(const char *name)
{
    QStringList keys;
    // ordered_json keeps insertion order, so the key list can be compared in order.
    const nlohmann::ordered_json body = typename Call::Request{}.toJson();
    for (const auto &item : body.items())
        keys.append(QString::fromStdString(item.key()));
    bool acceptsAnswerWithoutMeta = true;
    try {
        Call::Response::fromJson(nlohmann::ordered_json::object());
    } catch (const DecodeError &) {
        acceptsAnswerWithoutMeta = false;
    }
    const AuthEndpoint endpoint = Call::endpoint();
    return {name, endpoint.path, httpVerb(endpoint.method), keys, acceptsAnswerWithoutMeta};
}

class RestCallTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(RestCallTest, MatchesTheCallTable)
{
// The call list macro passes six arguments per call; only the type is used here, and the trailing
// comma lets each expansion become one array element.
#define DESCRIBE(Call, managerMethod, repositoryMethod, accessor, Request, Response) describe<Call>(#Call),
    const CallCase described[] = {VANDRO_REST_CALLS(DESCRIBE)};
#undef DESCRIBE
    const CallCase &expected = GetParam();
    // Descriptors are found by the type name that the macro turned into a string.
    const auto found = std::find_if(std::begin(described), std::end(described),
                                    [&](const CallCase &call) { return qstrcmp(call.name, expected.name) == 0; });
    ASSERT_NE(found, std::end(described));
    EXPECT_EQ(found->path, expected.path);
    EXPECT_EQ(found->verb, expected.verb);
    EXPECT_EQ(found->requestKeys, expected.requestKeys);
    EXPECT_EQ(found->acceptsAnswerWithoutMeta, expected.acceptsAnswerWithoutMeta);
    // The count ties the macro list to the 19 expected rows, so a call added to one list without
    // the other fails.
    EXPECT_EQ(std::size(described), 19u);
}

// Turns C strings into a QStringList in the order given.
QStringList keys(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QLatin1String(name));
    return list;
}

const QString prefix = QStringLiteral("/v1/doctor/");
// The key order matters because lists are compared element by element.
const QStringList patientKeys = keys({"doctor_id", "name_of_patient", "date_of_registration", "useCase",
                                      "avatar_url", "folder_id"});
// The edit request carries neither doctor_id nor useCase.
const QStringList editKeys = keys({"name_of_patient", "date_of_registration", "avatar_url", "folder_id"});

// Only ListPatientsCall, ListPatientsOfCategoryCall and RegisterDoctorDesktopCall decode a
// response from an empty object; every other response throws DecodeError on one.
INSTANTIATE_TEST_SUITE_P(
    Calls, RestCallTest,
    ::testing::Values(
        CallCase{"ListPatientsCall", prefix + "list-patient/", "PUT", keys({"doctor_id"}), true},
        CallCase{"AddPatientsCall", prefix + "add-patient/", "POST", patientKeys, false},
        CallCase{"EditPatientsCall", prefix + "edit-patient/", "PUT", editKeys, false},
        CallCase{"DeletePatientsCall", prefix + "delete-patient/", "DELETE", keys({"patient_id"}), false},
        CallCase{"ListPatientsOfCategoryCall", prefix + "list-patient-of-category/", "PUT",
                 keys({"doctor_id", "category_id"}), true},
        CallCase{"ListDiseasesCall", prefix + "list-disease/", "PUT", keys({"doctor_id"}), false},
        CallCase{"AddDiseasesCall", prefix + "add-disease/", "POST", keys({"doctor_id", "title"}), false},
        CallCase{"EditDiseasesCall", prefix + "edit-disease/", "PUT", keys({"disease_id", "title"}), false},
        CallCase{"DeleteDiseasesCall", prefix + "delete-disease/", "DELETE", keys({"disease_id"}), false},
        CallCase{"ListCategoryCall", prefix + "list-category/", "PUT", keys({"doctor_id"}), false},
        CallCase{"AddCategoryCall", prefix + "add-category/", "POST", keys({"doctor_id", "title"}), false},
        CallCase{"EditCategoryCall", prefix + "edit-category/", "PUT", keys({"category_id", "title"}), false},
        CallCase{"DeleteCategoryCall", prefix + "delete-category/", "DELETE", keys({"category_id"}), false},
        CallCase{"ListCategoryFieldCall", prefix + "list-category-field/", "PUT", keys({"category_id"}), false},
        CallCase{"EditCategoryFieldCall", prefix + "edit-category-field/", "PUT",
                 keys({"category_field_id", "title"}), false},
        CallCase{"DeleteCategoryFieldCall", prefix + "delete-category-field/", "DELETE",
                 keys({"category_field_id"}), false},
        CallCase{"WindowsSignInCall", prefix + "login-doctor-windows-platform/", "POST", keys({"id_token"}), false},
        CallCase{"RegisterDoctorDesktopCall", prefix + "signup-doctor-windows-platform/", "POST",
                 keys({"id_token", "name"}), true},
        CallCase{"DeleteAccountCall", prefix + "delete-account", "POST", keys({"confirm_delete"}), false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
