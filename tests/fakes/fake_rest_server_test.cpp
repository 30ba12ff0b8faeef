/*
 * Exercises the fake REST server end to end. Each fixture starts a fake identity service and a
 * REST server wired to it, registers one doctor and issues that doctor a bearer token, then sends
 * requests to the /v1/doctor/ routes through a blocking JSON client. The tests check the answer
 * envelope (meta with code, success and message, then data), scoping by token, validation
 * refusals, account deletion, scripted faults and uncompressed answers. They read server state
 * straight from the fake's accessors. Refusals arrive as HTTP 200 with success false and null
 * data; a missing or unknown token gets 401, and a body that does not parse as a JSON object gets
 * 400.
 */
#include "json_client.h"
#include "support/fake_identity_service.h"
#include "support/fake_rest_server.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using Json = nlohmann::ordered_json;

// Keys come out in stored order, and Json is ordered_json, which keeps insertion order. So
// comparing the result with a vector checks the order the server wrote the keys in, not only which
// keys are present.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &item : object.items())
        keys.push_back(item.key());
    return keys;
}

// A complete add-record body as the record dialogs write it.
Json patient(std::int64_t doctorId, const std::string &name)
{
    // folder_id is built as "<doctorId>/<name>", so doctor 7 with name "X" gives "7/X". Every key
    // the add route checks is present and valid, so a refusal case only has to swap one key with
    // with() or drop one with without().
    return Json{{"doctor_id", doctorId},
                {"name_of_patient", name},
                {"phone_of_patient", ""},
                {"date_of_registration", "2024-05-01"},
                {"age", 42},
                {"sex", "F"},
                {"useCase", "doctor"},
                {"avatar_url", "http://127.0.0.1/avatar.png"},
                {"folder_id", std::to_string(doctorId) + "/" + name},
                {"category_data", Json::array()}};
}

// The body is taken by value, so the caller's JSON is left untouched. The key is replaced if
// present and added if not, and the value may be of any JSON type, which lets the refusal cases
// send wrong types.
Json with(Json body, const std::string &key, Json value)
{
    body[key] = std::move(value);
    return body;
}

// Erasing a key that is not there removes nothing, so the copy comes back unchanged in that case.
Json without(Json body, const std::string &key)
{
    body.erase(key);
    return body;
}

// Members are built in declaration order, so identity already exists when rest is given its
// address. SetUp then starts both services and creates the doctor whose token the three-argument
// call() sends.
class RestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        identity.start();
        rest.start();
        doctorId = rest.addDoctor("doc@example.com", "secret1", "Dr Doc");
        token = rest.issueToken(doctorId);
    }

    // The URL is origin + "/v1/doctor/" + path, so path must carry its own trailing slash where
    // the route has one. An empty bearer sends no Authorization header, because sendJson adds the
    // header only for a non-empty token.
    JsonReply call(const QByteArray &verb, const std::string &path, const Json &body, const std::string &bearer)
    {
        return client.sendJson(verb, rest.origin() + QString::fromStdString("/v1/doctor/" + path), body, bearer);
    }
    JsonReply call(const QByteArray &verb, const std::string &path, const Json &body)
    {
        // The fixture doctor's token, set in SetUp.
        return call(verb, path, body, token);
    }

    static void expectDone(const JsonReply &reply)
    {
        EXPECT_EQ(reply.status, 200);
        // The raw body is printed when success is not true, so a refusal message shows up in the
        // failure output.
        EXPECT_EQ(reply.json()["meta"]["success"], true) << reply.body.toStdString();
    }
    static void expectRefused(const JsonReply &reply, const std::string &message)
    {
        EXPECT_EQ(reply.status, 200);
        const Json answer = reply.json();
        EXPECT_EQ(answer["meta"]["success"], false);
        EXPECT_EQ(answer["meta"]["message"], message);
        // A missing data key fails this check just as a non-null one does; a refusal must carry
        // "data": null explicitly.
        EXPECT_TRUE(answer.contains("data") && answer["data"].is_null()) << reply.body.toStdString();
    }

    FakeIdentityService identity;
    // rest keeps identity's address. Members are destroyed in reverse order, so identity outlives
    // rest.
    FakeRestServer rest{&identity};
    JsonClient client;
    // Stays 0 until SetUp adds the doctor.
    std::int64_t doctorId = 0;
    std::string token;
};

using FakeRestServerTest = RestFixture;

TEST_F(FakeRestServerTest, LoginExchangesAnIdentityTokenForABearerToken)
{
    // The id token comes from the identity service. The server exchanges it for its own bearer
    // token, as the data checks below show.
    const Json login{{"id_token", identity.issueIdToken("doc@example.com")}};
    // A stale bearer token does not matter to the login.
    const JsonReply reply = call("POST", "login-doctor-windows-platform/", login, "stale");
    expectDone(reply);
    const Json data = reply.json()["data"];
    // The exact key order of the login answer; password is present but null (checked below).
    EXPECT_EQ(keysOf(data), (std::vector<std::string>{"id", "username", "name", "password", "storage_type", "guid",
                                                      "google_drive", "token"}));
    EXPECT_EQ(data["id"], doctorId);
    EXPECT_EQ(data["username"], "doc@example.com");
    EXPECT_EQ(data["name"], "Dr Doc");
    EXPECT_TRUE(data["password"].is_null());
    const std::string bearer = data["token"];
    // The returned bearer maps back to the fixture doctor and works on a guarded route on the next
    // line.
    EXPECT_EQ(rest.doctorIdForToken(bearer), doctorId);
    expectDone(call("PUT", "list-patient/", Json{{"doctor_id", doctorId}}, bearer));

    // The account exists in the identity service but was never signed up as a doctor, so login is
    // refused.
    identity.addAccount("new@example.com", "secret1");
    const Json unregistered{{"id_token", identity.issueIdToken("new@example.com")}};
    expectRefused(call("POST", "login-doctor-windows-platform/", unregistered, ""),
                  "Doctor not found. Please sign up first.");
    // After expiry, even the id token that just logged in successfully is refused.
    identity.expireIdTokens();
    expectRefused(call("POST", "login-doctor-windows-platform/", login, ""), "Invalid or expired id token");
}

TEST_F(FakeRestServerTest, SignUpRegistersADoctorOncePerEmail)
{
    identity.addAccount("new@example.com", "secret1");
    const std::string idToken = identity.issueIdToken("new@example.com");
    const Json signUp{{"id_token", idToken}, {"name", "Dr New"}};
    const JsonReply reply = call("POST", "signup-doctor-windows-platform/", signUp, "");
    expectDone(reply);
    const Json data = reply.json()["data"];
    // The sign-up answer orders its keys differently from the login answer and adds uid.
    EXPECT_EQ(keysOf(data), (std::vector<std::string>{"id", "username", "guid", "name", "google_drive", "storage_type",
                                                      "uid", "token"}));
    // uid is the identity service's uid for that id token.
    EXPECT_EQ(data["uid"], *identity.uidForIdToken(idToken));
    EXPECT_TRUE(data["guid"].is_string());
    EXPECT_TRUE(data["google_drive"].is_null() || data["google_drive"].is_string());
    EXPECT_EQ(rest.doctorIdForToken(data["token"]), data["id"].get<std::int64_t>());

    // The upper-case spelling is still refused, so emails are compared without regard to case. The
    // count of 2 is the fixture doctor plus the one just signed up.
    const Json again{{"id_token", identity.issueIdToken("NEW@example.com")}, {"name", "Dr New"}};
    expectRefused(call("POST", "signup-doctor-windows-platform/", again, ""), "Email already registered");
    EXPECT_EQ(rest.doctors().size(), 2u);
}

TEST_F(FakeRestServerTest, EveryCallAnswersInTheEnvelopeAndOnlyLoginAndSignUpGoWithoutAToken)
{
    const std::int64_t disease = rest.addDisease(doctorId, "Asthma");
    const std::int64_t category = rest.addCategory(doctorId, "Blood");
    const std::int64_t field = rest.addCategoryField(category, "Group");
    const std::int64_t record = rest.addRecord(doctorId, Json{{"name_of_patient", "Ana"}, {"category_id", category}});
    identity.addAccount("new@example.com", "secret1");

    // The expected shape of data: Number means exactly 1, the value the delete routes return for
    // one removed row.
    enum class Data { Array, Object, Number, Null };
    struct Row {
        const char *verb;
        std::string path;
        Json body;
        Data data;
        // open marks the two routes that work without a token; all other rows are first sent
        // unauthenticated.
        bool open = false;
    };
    // In an order where each call finds what it needs.
    const std::vector<Row> calls{
        {"PUT", "list-patient/", Json{{"doctor_id", doctorId}}, Data::Array},
        {"POST", "add-patient/", patient(doctorId, "Bo"), Data::Object},
        {"PUT", "edit-patient/", Json{{"patient_id", record}, {"name_of_patient", "Ana B"}}, Data::Array},
        {"PUT", "list-patient-of-category/", Json{{"doctor_id", doctorId}, {"category_id", category}}, Data::Array},
        {"PUT", "list-disease/", Json{{"doctor_id", doctorId}}, Data::Array},
        {"POST", "add-disease/", Json{{"doctor_id", doctorId}, {"title", "Flu"}}, Data::Object},
        {"PUT", "edit-disease/", Json{{"disease_id", disease}, {"title", "Asthma II"}}, Data::Array},
        {"PUT", "list-category/", Json{{"doctor_id", doctorId}}, Data::Array},
        {"POST", "add-category/", Json{{"doctor_id", doctorId}, {"title", "Vitals"}}, Data::Object},
        {"PUT", "edit-category/", Json{{"category_id", category}, {"title", "Blood II"}}, Data::Array},
        {"PUT", "list-category-field/", Json{{"category_id", category}}, Data::Array},
        {"PUT", "edit-category-field/", Json{{"category_field_id", field}, {"title", "Rh"}}, Data::Array},
        {"DELETE", "delete-category-field/", Json{{"category_field_id", field}}, Data::Number},
        {"DELETE", "delete-category/", Json{{"category_id", category}}, Data::Number},
        {"DELETE", "delete-patient/", Json{{"patient_id", record}}, Data::Number},
        {"DELETE", "delete-disease/", Json{{"disease_id", disease}}, Data::Number},
        {"POST", "login-doctor-windows-platform/", Json{{"id_token", identity.issueIdToken("doc@example.com")}},
         Data::Object, true},
        {"POST", "signup-doctor-windows-platform/",
         Json{{"id_token", identity.issueIdToken("new@example.com")}, {"name", "Dr New"}}, Data::Object, true},
        {"POST", "delete-account", Json{{"confirm_delete", true}}, Data::Null},
    };
    // Guards against a row silently dropped from the table.
    ASSERT_EQ(calls.size(), 19u);

    // The exact 401 body; meta.code carries the status as well.
    const Json unauthorized =
        Json::parse(R"({"meta":{"code":401,"success":false,"message":"Unauthorized"},"data":null})");
    for (const Row &row : calls) {
        SCOPED_TRACE(row.path);
        if (!row.open) {
            // Both a missing header and an unknown token must be refused. The same row is sent
            // again with the real token right after, so if a refused call had changed anything, a
            // delete or edit there would fail with "not found".
            for (const std::string &bearer : {std::string(), std::string("unknown")}) {
                const JsonReply refused = call(row.verb, row.path, row.body, bearer);
                EXPECT_EQ(refused.status, 401);
                EXPECT_EQ(refused.json(), unauthorized);
            }
        }
        const JsonReply reply = call(row.verb, row.path, row.body);
        expectDone(reply);
        const Json answer = reply.json();
        EXPECT_EQ(keysOf(answer), (std::vector<std::string>{"meta", "data"}));
        EXPECT_EQ(keysOf(answer["meta"]), (std::vector<std::string>{"code", "success", "message"}));
        const Json &data = answer["data"];
        // Data::Number compares data with 1 itself, not just its type.
        const bool shaped = row.data == Data::Array    ? data.is_array()
                            : row.data == Data::Object ? data.is_object()
                            : row.data == Data::Number ? data == 1
                                                       : data.is_null();
        EXPECT_TRUE(shaped) << reply.body.toStdString();
    }

    // The deletion path has no trailing "/": that one is no route.
    EXPECT_EQ(call("POST", "delete-account/", Json{{"confirm_delete", true}}).status, 404);
    // The unrouted request is still recorded, with the path exactly as sent.
    EXPECT_EQ(rest.requests().back().path, "/v1/doctor/delete-account/");
}

TEST_F(FakeRestServerTest, RecordsAreScopedByTheTokensDoctorNotByTheDoctorIdSent)
{
    const std::int64_t other = rest.addDoctor("other@example.com", "secret1", "Dr Other");
    const std::int64_t theirs = rest.addRecord(other, Json{{"name_of_patient", "Theirs"}});
    const std::int64_t theirDisease = rest.addDisease(other, "Gout");
    const std::int64_t theirCategory = rest.addCategory(other, "Private");
    rest.addRecord(doctorId, Json{{"name_of_patient", "Mine"}});

    // Asks for the other doctor's list but gets only the caller's own record: doctor_id in the
    // body is ignored for scoping.
    const Json listed = call("PUT", "list-patient/", Json{{"doctor_id", other}}).json()["data"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["name_of_patient"], "Mine");
    EXPECT_EQ(call("PUT", "list-disease/", Json{{"doctor_id", other}}).json()["data"], Json::array());

    // Another doctor's ids are answered as "not found", the same as ids that do not exist.
    expectRefused(call("PUT", "edit-patient/", Json{{"patient_id", theirs}, {"name_of_patient", "Hacked"}}),
                  "Patient not found");
    expectRefused(call("DELETE", "delete-patient/", Json{{"patient_id", theirs}}), "Patient not found");
    expectRefused(call("DELETE", "delete-disease/", Json{{"disease_id", theirDisease}}), "Disease not found");
    expectRefused(call("PUT", "list-category-field/", Json{{"category_id", theirCategory}}), "Category not found");
    // Naming another doctor's disease in a new record is refused in the same way.
    expectRefused(call("POST", "add-patient/", with(patient(doctorId, "X"), "disease", theirDisease)),
                  "Disease not found");
    // Nothing the refused calls touched has changed for the other doctor.
    EXPECT_EQ(rest.record(theirs)["name_of_patient"], "Theirs");
    EXPECT_EQ(rest.diseases(other).size(), 1u);
}

TEST_F(FakeRestServerTest, AddedRecordGetsServerFieldsAndListsWithItsDisease)
{
    const std::int64_t disease = rest.addDisease(doctorId, "Diabetes");
    const JsonReply added = call("POST", "add-patient/", with(patient(doctorId, "Ana"), "disease", disease));
    expectDone(added);
    // Besides the sent fields, the answer carries the id, unique_id_of_patient and the two
    // timestamps set by the server.
    const Json data = added.json()["data"];
    const std::int64_t id = data["id"];
    EXPECT_EQ(data["doctor_id"], doctorId);
    EXPECT_EQ(data["disease"], disease);
    // "PT-" followed by exactly six digits.
    const std::regex uniqueId(R"(PT-\d{6})");
    // UTC ISO 8601 with milliseconds and a trailing Z.
    const std::regex isoTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    EXPECT_TRUE(std::regex_match(data["unique_id_of_patient"].get<std::string>(), uniqueId));
    EXPECT_TRUE(std::regex_match(data["createdAt"].get<std::string>(), isoTime));
    EXPECT_TRUE(std::regex_match(data["updatedAt"].get<std::string>(), isoTime));

    // The listing has its own fixed key order. Its disease is an object with a title, not the id
    // returned by the add call.
    const Json listed = call("PUT", "list-patient/", Json{{"doctor_id", doctorId}}).json()["data"][0];
    EXPECT_EQ(keysOf(listed), (std::vector<std::string>{"id", "name_of_patient", "phone_of_patient",
                                                        "unique_id_of_patient", "disease", "date_of_registration",
                                                        "age", "sex", "avatar_url", "useCase", "folder_id",
                                                        "category_id", "category_data"}));
    EXPECT_EQ(listed["disease"]["title"], "Diabetes");
    EXPECT_EQ(listed["category_data"], Json::array());

    // An edit changes the keys it sends; null clears an optional one.
    const Json edit{{"patient_id", id}, {"name_of_patient", "Ana B"}, {"age", nullptr}};
    const JsonReply edited = call("PUT", "edit-patient/", edit);
    expectDone(edited);
    // An edit answers with an array holding a single 1.
    EXPECT_EQ(edited.json()["data"], Json::array({1}));
    EXPECT_EQ(rest.record(id)["name_of_patient"], "Ana B");
    EXPECT_TRUE(rest.record(id)["age"].is_null());
    // sex was not sent in the edit, so it keeps the value it was added with.
    EXPECT_EQ(rest.record(id)["sex"], "F");

    expectDone(call("DELETE", "delete-disease/", Json{{"disease_id", disease}}));
    // Deleting a disease keeps records that used it and sets their disease to null. An empty body
    // works because the doctor comes from the token.
    EXPECT_TRUE(call("PUT", "list-patient/", Json::object()).json()["data"][0]["disease"].is_null());

    const JsonReply deleted = call("DELETE", "delete-patient/", Json{{"patient_id", id}});
    EXPECT_EQ(deleted.json()["data"], 1);
    EXPECT_EQ(rest.records(doctorId), Json::array());
}

TEST_F(FakeRestServerTest, CategoryFieldsFollowTheirCategory)
{
    const std::int64_t category = rest.addCategory(doctorId, "Blood");
    const std::int64_t field = rest.addCategoryField(category, "Group");
    // The record is put straight into the category so that list-patient-of-category has a member
    // to return.
    const std::int64_t record = rest.addRecord(doctorId, Json{{"name_of_patient", "Ana"}, {"category_id", category}});

    const Json fields = call("PUT", "list-category-field/", Json{{"category_id", category}}).json()["data"];
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]["id"], field);
    EXPECT_EQ(fields[0]["category_id"], category);
    EXPECT_EQ(fields[0]["title"], "Group");
    const Json ofCategory{{"doctor_id", doctorId}, {"category_id", category}};
    const Json members = call("PUT", "list-patient-of-category/", ofCategory).json()["data"];
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]["id"], record);

    // Deleting a category removes its fields and sets the category_id of its records to null, as
    // the next two checks show.
    expectDone(call("DELETE", "delete-category/", Json{{"category_id", category}}));
    EXPECT_EQ(rest.categoryFields(category), Json::array());
    EXPECT_TRUE(rest.record(record)["category_id"].is_null());
}

// name becomes the suffix of the test name (see the name generator below), so each case needs a
// unique name made of identifier characters.
struct RefusalCase {
    const char *name;
    const char *verb;
    const char *path;
    Json body;
    std::string message;
};

class RestRefusalTest : public RestFixture, public ::testing::WithParamInterface<RefusalCase> {
};

// Besides the refusal itself, the store must be untouched: no records, diseases or categories for
// the fixture doctor, and still only the one doctor.
TEST_P(RestRefusalTest, AnswersSuccessFalseWithAMessageAndStoresNothing)
{
    expectRefused(call(GetParam().verb, GetParam().path, GetParam().body), GetParam().message);
    EXPECT_EQ(rest.records(doctorId), Json::array());
    EXPECT_EQ(rest.diseases(doctorId), Json::array());
    EXPECT_EQ(rest.categories(doctorId), Json::array());
    EXPECT_EQ(rest.doctors().size(), 1u);
}

// doctor_id 1 in these bodies is a plain literal; the doctor still comes from the token.
// SignUpWithoutName sends "x", which is not an issued id token, and the answer reports the missing
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestRefusalTest,
    ::testing::Values(
        RefusalCase{"BlankDiseaseTitle", "POST", "add-disease/", Json{{"doctor_id", 1}, {"title", "  "}},
                    "title must not be empty"},
        RefusalCase{"NumericDiseaseTitle", "POST", "add-disease/", Json{{"doctor_id", 1}, {"title", 5}},
                    "title must be a string"},
        RefusalCase{"CategoryWithoutTitle", "POST", "add-category/", Json{{"doctor_id", 1}}, "title is required"},
        RefusalCase{"DoctorIdAsText", "POST", "add-category/", Json{{"doctor_id", "1"}, {"title", "A"}},
                    "doctor_id must be an integer"},
        RefusalCase{"AgeAsText", "POST", "add-patient/", with(patient(1, "Ana"), "age", "42"),
                    "age must be an integer"},
        RefusalCase{"AgeWithFraction", "POST", "add-patient/", with(patient(1, "Ana"), "age", 42.0),
                    "age must be an integer"},
        RefusalCase{"UseCaseTextForm", "POST", "add-patient/", with(patient(1, "Ana"), "useCase", "UseCaseType.doctor"),
                    "useCase must be one of doctor, personalPhotos, research, excel"},
        RefusalCase{"PatientWithoutFolder", "POST", "add-patient/", without(patient(1, "Ana"), "folder_id"),
                    "folder_id is required"},
        RefusalCase{"CategoryDataAsObject", "POST", "add-patient/",
                    with(patient(1, "Ana"), "category_data", Json::object()), "category_data must be an array"},
        RefusalCase{"UnknownDisease", "POST", "add-patient/", with(patient(1, "Ana"), "disease", 999999),
                    "Disease not found"},
        RefusalCase{"EditWithoutPatientId", "PUT", "edit-patient/", Json{{"name_of_patient", "Ana"}},
                    "patient_id is required"},
        RefusalCase{"DeleteUnknownPatient", "DELETE", "delete-patient/", Json{{"patient_id", 999999}},
                    "Patient not found"},
        RefusalCase{"EditUnknownCategoryField", "PUT", "edit-category-field/",
                    Json{{"category_field_id", 999999}, {"title", "A"}}, "Category field not found"},
        RefusalCase{"DeletionNotConfirmed", "POST", "delete-account", Json{{"confirm_delete", false}},
                    "Account deletion not confirmed"},
        RefusalCase{"LoginWithoutIdToken", "POST", "login-doctor-windows-platform/", Json::object(),
                    "id_token is required"},
        RefusalCase{"SignUpWithoutName", "POST", "signup-doctor-windows-platform/", Json{{"id_token", "x"}},
                    "name is required"}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// Under application/json, "[1]" and "42" are valid JSON but not objects, and the cut-off body does
// not parse; all three get 400 "Invalid JSON body". Under text/plain the body is not read as JSON,
// so patient_id is reported missing even though the text contains it.
TEST_F(FakeRestServerTest, BodyIsReadAsJsonOnlyWhenDeclaredSo)
{
    const QString url = rest.origin() + "/v1/doctor/delete-patient/";
    const JsonClient::Headers asJson{{"Content-Type", "application/json"},
                                     {"Authorization", QByteArray::fromStdString("Bearer " + token)}};
    const JsonClient::Headers asText{{"Content-Type", "text/plain"},
                                     {"Authorization", QByteArray::fromStdString("Bearer " + token)}};
    for (const QByteArray &body : {QByteArray("[1]"), QByteArray("{\"patient_id\":"), QByteArray("42")}) {
        SCOPED_TRACE(body.toStdString());
        const JsonReply reply = client.send("DELETE", url, body, asJson);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.json()["meta"]["message"], "Invalid JSON body");
    }
    expectRefused(client.send("DELETE", url, R"({"patient_id":1})", asText), "patient_id is required");
}

// The other doctor's record is added so the test can show that deletion reaches only the caller's
// data.
TEST_F(FakeRestServerTest, DeletingTheAccountRemovesTheDoctorsDataAndIdentity)
{
    const std::int64_t category = rest.addCategory(doctorId, "Blood");
    rest.addCategoryField(category, "Group");
    rest.addDisease(doctorId, "Asthma");
    rest.addRecord(doctorId, Json{{"name_of_patient", "Ana"}});
    const std::int64_t other = rest.addDoctor("other@example.com", "secret1", "Dr Other");
    const std::int64_t theirs = rest.addRecord(other, Json{{"name_of_patient", "Theirs"}});

    expectDone(call("POST", "delete-account", Json{{"confirm_delete", true}}));
    // Only the other doctor remains.
    EXPECT_EQ(rest.doctors().size(), 1u);
    EXPECT_EQ(rest.records(doctorId), Json::array());
    EXPECT_EQ(rest.diseases(doctorId), Json::array());
    // Fields of the deleted doctor's category are gone along with it.
    EXPECT_EQ(rest.categoryFields(category), Json::array());
    EXPECT_EQ(rest.record(theirs)["name_of_patient"], "Theirs");
    // Deletion also removes the account from the identity service.
    EXPECT_FALSE(identity.hasAccount("doc@example.com"));
    // The deleted doctor's token is now refused with 401.
    EXPECT_EQ(call("PUT", "list-patient/", Json::object()).status, 401);
}

TEST_F(FakeRestServerTest, ScriptedFaultsApplyBeforeTheCall)
{
    // nth = 1 hits the first matching request only; the second list-patient call below goes
    // through normally. A status of 200 with a body of "[1]" replaces the whole envelope.
    rest.addFault(FakeFault{.method = "PUT", .pathPattern = "/v1/doctor/list-patient/", .nth = 1, .status = 200,
                            .body = "[1]"});
    // With no method given, the fault matches any verb. The 500 reply is sent without running the
    // route, so no disease is stored.
    rest.addFault(FakeFault{.pathPattern = "/v1/doctor/add-disease/", .status = 500, .body = "<html>down</html>",
                            .contentType = "text/html"});
    // The reply is cut after 10 bytes, so the body no longer parses and json() returns a discarded
    // value.
    rest.addFault(FakeFault{.pathPattern = "/v1/doctor/list-category/", .cutAfterBytes = 10});

    EXPECT_EQ(call("PUT", "list-patient/", Json::object()).body, "[1]");
    expectDone(call("PUT", "list-patient/", Json::object()));
    const JsonReply failed = call("POST", "add-disease/", Json{{"doctor_id", doctorId}, {"title", "Flu"}});
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(rest.diseases(doctorId), Json::array());
    EXPECT_TRUE(call("PUT", "list-category/", Json::object()).json().is_discarded());

    // Index 2 is the add-disease call (two list calls came first). A faulted request is still
    // recorded with its headers and body.
    const RecordedRequest sent = rest.requests().at(2);
    EXPECT_EQ(sent.path, "/v1/doctor/add-disease/");
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + token);
    EXPECT_EQ(Json::parse(sent.body), (Json{{"doctor_id", doctorId}, {"title", "Flu"}}));
}

// Compressing a long list at the library's slowest setting took seconds,
// which made every reload of a big record list wait for the fake.
TEST_F(FakeRestServerTest, AnswersGoOutUncompressedWhateverTheClientAccepts)
{
    for (int i = 0; i < 50; ++i)
        rest.addRecord(doctorId, Json{{"name_of_patient", "Patient " + std::to_string(i)}});
    // A raw httplib client with decompression turned off, so a compressed body would show up as a
    // Content-Encoding header instead of being unpacked.
    httplib::Client raw("127.0.0.1", rest.port());
    raw.set_decompress(false);
    const httplib::Headers headers{{"Authorization", "Bearer " + token}, {"Accept-Encoding", "gzip, deflate, br"}};
    const httplib::Result answer = raw.Put("/v1/doctor/list-patient/", headers, "{}", "application/json");
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->has_header("Content-Encoding"));
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(Json::parse(answer->body)["data"].size(), 50u);
}

} // namespace
