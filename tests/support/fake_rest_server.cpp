/*
 * Emulates a doctor-facing REST API under /v1/doctor/ over in-memory tables of doctors, patient
 * records, diseases, categories and category fields, each a map from id to a JSON row. The
 * constructor registers each call through api, which resolves the bearer token to a doctor id,
 * parses the body, runs the member handler and wraps its Answer in a {"meta":…,"data":…} envelope.
 * Handlers check the body with problemIn, confirm through owned that a row belongs to the caller
 * before reading or changing it, and clear references when a row is deleted. Tests seed and
 * inspect the same tables through the public add and query methods, each taking the data lock; an
 * optional identity service turns id tokens into emails and uids.
 */
#include "support/fake_rest_server.h"

#include "support/fake_identity_service.h"

#include <QDateTime>
#include <QUuid>

#include <cstdio>
#include <stdexcept>
#include <vector>

// What a call answers inside the envelope.
struct FakeRestAnswer {
    // Goes into meta.code; the HTTP status is passed to reply separately and need not match.
    int code;
    bool success;
    std::string message;
    nlohmann::ordered_json data;
};

namespace {

using Json = nlohmann::ordered_json;
using Answer = FakeRestAnswer;

Answer done(Json data, const std::string &message)
{
    // A success always carries code 200 in meta.
    return Answer{200, true, message, std::move(data)};
}

Answer refused(int code, const std::string &message)
{
    // A refusal carries null data.
    return Answer{code, false, message, nullptr};
}

void reply(httplib::Response &response, int status, Answer answer)
{
    // ordered_json keeps insertion order, so meta is written code, success, message, and the
    // envelope meta before data.
    Json meta = Json::object();
    meta["code"] = answer.code;
    meta["success"] = answer.success;
    meta["message"] = answer.message;
    Json envelope = Json::object();
    envelope["meta"] = std::move(meta);
    envelope["data"] = std::move(answer.data);
    response.status = status;
    // With the charset, as the system's REST server answers. The server
    // library leaves this type uncompressed; a bare "application/json" it
    // compresses with brotli at its slowest setting, which took seconds for
    // a list of 5,000 records.
    response.set_content(envelope.dump(), "application/json; charset=utf-8");
}

std::string nowIso()
{
    // Current UTC time in ISO 8601 with milliseconds.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

std::string randomToken()
{
    // "vt_" followed by two 32-hex-digit UUIDs, 67 characters in all.
    return "vt_" +
        (QUuid::createUuid().toString(QUuid::Id128) + QUuid::createUuid().toString(QUuid::Id128)).toStdString();
}

// --- request checks ------------------------------------------------------

enum class Kind { Integer, Text, Boolean, Array };
enum class Rule {
    Optional,         // absent, null or of its kind
    NotBlank,         // optional, but a text given must not be blank
    Required,         // present, not null, of its kind
    RequiredNotBlank, // required text that is not blank
};
// One body key with its expected JSON kind and its rule; lists of these drive problemIn.
struct Field {
    const char *key;
    Kind kind;
    Rule rule;
};

bool hasKind(const Json &value, Kind kind)
{
    switch (kind) {
    case Kind::Integer:
        // Only JSON integers pass, so 1.0 is reported as not an integer.
        return value.is_number_integer();
    case Kind::Text:
        return value.is_string();
    case Kind::Boolean:
        return value.is_boolean();
    case Kind::Array:
        return value.is_array();
    }
    return false;
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Integer:
        return "an integer";
    case Kind::Text:
        return "a string";
    case Kind::Boolean:
        return "a boolean";
    case Kind::Array:
        return "an array";
    }
    return "";
}

bool isBlank(const std::string &text)
{
    // True for the empty string and for text made only of spaces, tabs, CR and LF.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The first thing wrong with a request body, as the server's message.
std::optional<std::string> problemIn(const Json &body, const std::vector<Field> &fields)
{
    // Fields are checked in list order and the first problem wins: body {"title":5} against
    // idAndTitle("disease_id") reports "disease_id is required" before the title's kind is looked
    // at. A null value counts as absent.
    for (const Field &field : fields) {
        const std::string key = field.key;
        const auto found = body.find(field.key);
        if (found == body.end() || found->is_null()) {
            if (field.rule == Rule::Required || field.rule == Rule::RequiredNotBlank)
                return key + " is required";
            continue;
        }
        if (!hasKind(*found, field.kind))
            return key + " must be " + kindName(field.kind);
        // get<std::string> is reached only after hasKind passed, and every blank-checked field in
        // these lists is of kind Text.
        if ((field.rule == Rule::NotBlank || field.rule == Rule::RequiredNotBlank) &&
            isBlank(found->get<std::string>()))
            return key + " must not be empty";
    }
    return std::nullopt;
}

// The keys of a record that the add and edit calls write.
const std::vector<Field> &recordFields()
{
    // Built once. name_of_patient and folder_id must be non-blank text, while date_of_registration
    // and avatar_url must be present text but may be empty.
    static const std::vector<Field> fields{
        {"name_of_patient", Kind::Text, Rule::RequiredNotBlank},
        {"phone_of_patient", Kind::Text, Rule::Optional},
        {"disease", Kind::Integer, Rule::Optional},
        {"date_of_registration", Kind::Text, Rule::Required},
        {"age", Kind::Integer, Rule::Optional},
        {"sex", Kind::Text, Rule::Optional},
        {"avatar_url", Kind::Text, Rule::Required},
        {"folder_id", Kind::Text, Rule::RequiredNotBlank},
        {"category_id", Kind::Integer, Rule::Optional},
        {"category_data", Kind::Array, Rule::Optional},
    };
    return fields;
}

std::vector<Field> addRecordFields()
{
    // doctor_id is only kind-checked; the new record's owner comes from the token, not the body.
    std::vector<Field> fields{{"doctor_id", Kind::Integer, Rule::Optional}};
    fields.insert(fields.end(), recordFields().begin(), recordFields().end());
    fields.push_back({"useCase", Kind::Text, Rule::Required});
    return fields;
}

// An edit changes only the keys it sends.
std::vector<Field> editRecordFields()
{
    // Each rule is relaxed: Required becomes Optional and RequiredNotBlank becomes NotBlank, so
    // only patient_id is needed.
    std::vector<Field> fields{{"patient_id", Kind::Integer, Rule::Required}};
    for (Field field : recordFields()) {
        if (field.rule == Rule::Required)
            field.rule = Rule::Optional;
        else if (field.rule == Rule::RequiredNotBlank)
            field.rule = Rule::NotBlank;
        fields.push_back(field);
    }
    return fields;
}

std::vector<Field> idOnly(const char *idKey)
{
    return {{idKey, Kind::Integer, Rule::Required}};
}

std::vector<Field> idAndTitle(const char *idKey)
{
    return {{idKey, Kind::Integer, Rule::Required}, {"title", Kind::Text, Rule::RequiredNotBlank}};
}

// List calls only kind-check doctor_id; the rows returned are those of the token's doctor.
const std::vector<Field> byDoctor{{"doctor_id", Kind::Integer, Rule::Optional}};

bool isUseCase(const std::string &useCase)
{
    return useCase == "doctor" || useCase == "personalPhotos" || useCase == "research" || useCase == "excel";
}

// The body as the server's JSON parser sees it: {} unless it is declared as
// JSON; nothing when it is declared as JSON and is not an object.
std::optional<Json> requestBody(const httplib::Request &request)
{
    // The content type is matched by prefix, so "application/json; charset=utf-8" counts. Any
    // other type, or an empty body, reads as {}, so every field is absent and required checks fail
    // with 400 "… is required".
    if (!request.get_header_value("Content-Type").starts_with("application/json") || request.body.empty())
        return Json::object();
    Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return std::nullopt;
    return body;
}

std::optional<std::string> bearerToken(const httplib::Request &request)
{
    static const std::string scheme = "Bearer ";
    const std::string value = request.get_header_value("Authorization");
    // The scheme is matched case-sensitively, and "Bearer " with nothing after it yields no token.
    if (!value.starts_with(scheme) || value.size() == scheme.size())
        return std::nullopt;
    return value.substr(scheme.size());
}

// --- tables ----------------------------------------------------------------

Json valueOr(const Json &fields, const char *key, Json fallback)
{
    const auto found = fields.find(key);
    // An explicit null takes the fallback just as a missing key does.
    return found == fields.end() || found->is_null() ? fallback : *found;
}

// The row with this id when `ownerKey` holds `ownerId`.
template <typename Table>
auto owned(Table &table, const char *ownerKey, std::int64_t ownerId, const Json &id) -> decltype(&table.begin()->second)
{
    // A non-integer id, a missing row and a row of another owner all give nullptr, so callers
    // answer each with the same 404. The return type follows the table's constness.
    if (!id.is_number_integer())
        return nullptr;
    const auto found = table.find(id.get<std::int64_t>());
    if (found == table.end() || found->second.at(ownerKey) != ownerId)
        return nullptr;
    return &found->second;
}

// Rows come out in ascending id order, since the table is a std::map.
Json rowsOf(const std::map<std::int64_t, Json> &table, const char *ownerKey, std::int64_t ownerId)
{
    Json rows = Json::array();
    for (const auto &[id, row] : table) {
        if (row.at(ownerKey) == ownerId)
            rows.push_back(row);
    }
    return rows;
}

// Clears a reference to a deleted row, as a foreign key with "set null" does.
void clearReferences(std::map<std::int64_t, Json> &records, const char *key, std::int64_t id)
{
    for (auto &[recordId, row] : records) {
        // Rows whose key is already null never equal the id, so they are left alone.
        if (row.at(key) == id)
            row[key] = nullptr;
    }
}

Answer retitle(Json *row, const Json &body, const std::string &notFound, const std::string &message)
{
    // title is known to be non-blank text, since callers run problemIn with idAndTitle first.
    if (!row)
        return refused(404, notFound);
    (*row)["title"] = body.at("title");
    (*row)["updatedAt"] = nowIso();
    return done(Json::array({1}), message);
}

} // namespace

FakeRestServer::FakeRestServer(FakeIdentityService *identity, int port)
    : FakeHttpServer(port)
    , m_identity(identity)
{
    // Login and sign-up are Open; every other call needs a bearer token. delete-account is the
    // only name without a trailing slash.
    api("PUT", "list-patient/", Access::Bearer, &FakeRestServer::handleListPatients);
    api("POST", "add-patient/", Access::Bearer, &FakeRestServer::handleAddPatient);
    api("PUT", "edit-patient/", Access::Bearer, &FakeRestServer::handleEditPatient);
    api("DELETE", "delete-patient/", Access::Bearer, &FakeRestServer::handleDeletePatient);
    api("PUT", "list-patient-of-category/", Access::Bearer, &FakeRestServer::handleListPatientsOfCategory);
    api("PUT", "list-disease/", Access::Bearer, &FakeRestServer::handleListDiseases);
    api("POST", "add-disease/", Access::Bearer, &FakeRestServer::handleAddDisease);
    api("PUT", "edit-disease/", Access::Bearer, &FakeRestServer::handleEditDisease);
    api("DELETE", "delete-disease/", Access::Bearer, &FakeRestServer::handleDeleteDisease);
    api("PUT", "list-category/", Access::Bearer, &FakeRestServer::handleListCategories);
    api("POST", "add-category/", Access::Bearer, &FakeRestServer::handleAddCategory);
    api("PUT", "edit-category/", Access::Bearer, &FakeRestServer::handleEditCategory);
    api("DELETE", "delete-category/", Access::Bearer, &FakeRestServer::handleDeleteCategory);
    api("PUT", "list-category-field/", Access::Bearer, &FakeRestServer::handleListCategoryFields);
    api("PUT", "edit-category-field/", Access::Bearer, &FakeRestServer::handleEditCategoryField);
    api("DELETE", "delete-category-field/", Access::Bearer, &FakeRestServer::handleDeleteCategoryField);
    api("POST", "login-doctor-windows-platform/", Access::Open, &FakeRestServer::handleLogin);
    api("POST", "signup-doctor-windows-platform/", Access::Open, &FakeRestServer::handleSignUp);
    api("POST", "delete-account", Access::Bearer, &FakeRestServer::handleDeleteAccount);
    // Anything else is recorded too, so a test sees a client's wrong path or verb.
    for (const char *method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
        route(method, ".*", [](const httplib::Request &request, httplib::Response &response) {
            // The fallback answers 404 both as HTTP status and in meta, naming the method and path
            // it got.
            reply(response, 404, refused(404, "Cannot " + request.method + " " + request.path));
        });
    }
}

FakeRestServer::~FakeRestServer()
{
    // The handlers use this object's members: stop them before those go.
    stop();
}

void FakeRestServer::api(const std::string &method, const std::string &name, Access access, Call call)
{
    route(method, "/v1/doctor/" + name,
        [this, access, call](const httplib::Request &request, httplib::Response &response) {
            // Stays 0 for Open calls, whose handlers ignore it.
            std::int64_t doctorId = 0;
            if (access == Access::Bearer) {
                const std::optional<std::string> token = bearerToken(request);
                // A missing or unknown token is refused with 401 before the body is parsed, so a
                // bad token wins over bad JSON.
                const auto caller = token ? m_tokens.find(*token) : m_tokens.end();
                if (caller == m_tokens.end()) {
                    reply(response, 401, refused(401, "Unauthorized"));
                    return;
                }
                doctorId = caller->second;
            }
            const std::optional<Json> body = requestBody(request);
            // Only a body declared as JSON that fails to parse, or is not an object, lands here.
            if (!body) {
                reply(response, 400, refused(400, "Invalid JSON body"));
                return;
            }
            // HTTP status is always 200 here; a handler's refusal shows only in meta.code and
            // meta.success.
            reply(response, 200, (this->*call)(doctorId, *body));
        });
}

// --- records ---------------------------------------------------------------

FakeRestServer::Answer FakeRestServer::handleListPatients(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, byDoctor))
        return refused(400, *problem);
    Json data = Json::array();
    // Only the token's doctor's rows are listed, each reshaped by listedRecord.
    for (const auto &[id, row] : m_records) {
        if (row.at("doctor_id") == doctorId)
            data.push_back(listedRecord(row));
    }
    return done(std::move(data), "Patients fetched successfully");
}

FakeRestServer::Answer FakeRestServer::handleAddPatient(std::int64_t doctorId, const Json &body)
{
    // Checks run in order: kinds and required keys (400), then useCase (400), then references to
    // diseases or categories the caller does not own (404).
    if (auto problem = problemIn(body, addRecordFields()))
        return refused(400, *problem);
    if (!isUseCase(body.at("useCase").get<std::string>()))
        return refused(400, "useCase must be one of doctor, personalPhotos, research, excel");
    if (auto problem = refusedReference(doctorId, body))
        return refused(404, *problem);
    return done(insertRecord(doctorId, body), "Patient added successfully");
}

FakeRestServer::Answer FakeRestServer::handleEditPatient(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, editRecordFields()))
        return refused(400, *problem);
    // at() is safe because problemIn made patient_id a required integer; ownership is checked
    // before references.
    Json *row = owned(m_records, "doctor_id", doctorId, body.at("patient_id"));
    if (!row)
        return refused(404, "Patient not found");
    if (auto problem = refusedReference(doctorId, body))
        return refused(404, *problem);
    // Only record keys are copied; patient_id is not. Example:
    // {"patient_id":7,"age":null,"avatar_url":null} clears age but keeps avatar_url.
    for (const Field &field : recordFields()) {
        const auto found = body.find(field.key);
        // null clears an optional key; the others keep their value.
        if (found == body.end() || (found->is_null() && field.rule != Rule::Optional))
            continue;
        (*row)[field.key] = *found;
    }
    (*row)["updatedAt"] = nowIso();
    return done(Json::array({1}), "Patient updated successfully");
}

FakeRestServer::Answer FakeRestServer::handleDeletePatient(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, idOnly("patient_id")))
        return refused(400, *problem);
    if (!owned(m_records, "doctor_id", doctorId, body.at("patient_id")))
        return refused(404, "Patient not found");
    // Records are never referenced by other tables, so a plain erase leaves nothing dangling.
    m_records.erase(body.at("patient_id").get<std::int64_t>());
    return done(1, "Patient deleted successfully");
}

FakeRestServer::Answer FakeRestServer::handleListPatientsOfCategory(std::int64_t doctorId, const Json &body)
{
    std::vector<Field> fields = byDoctor;
    // category_id is required here and must belong to the caller, else 404.
    fields.push_back({"category_id", Kind::Integer, Rule::Required});
    if (auto problem = problemIn(body, fields))
        return refused(400, *problem);
    if (!owned(m_categories, "doctor_id", doctorId, body.at("category_id")))
        return refused(404, "Category not found");
    Json data = Json::array();
    for (const auto &[id, row] : m_records) {
        // Compares JSON values, so a record's null category_id never matches.
        if (row.at("doctor_id") == doctorId && row.at("category_id") == body.at("category_id"))
            data.push_back(listedRecord(row));
    }
    return done(std::move(data), "Patients fetched successfully");
}

// --- diseases --------------------------------------------------------------

FakeRestServer::Answer FakeRestServer::handleListDiseases(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, byDoctor))
        return refused(400, *problem);
    return done(rowsOf(m_diseases, "doctor_id", doctorId), "Diseases fetched successfully");
}

FakeRestServer::Answer FakeRestServer::handleAddDisease(std::int64_t doctorId, const Json &body)
{
    std::vector<Field> fields = byDoctor;
    // The title is stored as sent, with no trimming.
    fields.push_back({"title", Kind::Text, Rule::RequiredNotBlank});
    if (auto problem = problemIn(body, fields))
        return refused(400, *problem);
    return done(insertTitled(m_diseases, "doctor_id", doctorId, body.at("title").get<std::string>()),
        "Disease added successfully");
}

FakeRestServer::Answer FakeRestServer::handleEditDisease(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, idAndTitle("disease_id")))
        return refused(400, *problem);
    return retitle(owned(m_diseases, "doctor_id", doctorId, body.at("disease_id")), body, "Disease not found",
        "Disease updated successfully");
}

FakeRestServer::Answer FakeRestServer::handleDeleteDisease(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, idOnly("disease_id")))
        return refused(400, *problem);
    if (!owned(m_diseases, "doctor_id", doctorId, body.at("disease_id")))
        return refused(404, "Disease not found");
    const auto id = body.at("disease_id").get<std::int64_t>();
    m_diseases.erase(id);
    // Records keep existing; only their disease reference becomes null.
    clearReferences(m_records, "disease", id);
    return done(1, "Disease deleted successfully");
}

// --- categories and their fields ---------------------------------------------

FakeRestServer::Answer FakeRestServer::handleListCategories(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, byDoctor))
        return refused(400, *problem);
    return done(rowsOf(m_categories, "doctor_id", doctorId), "Categories fetched successfully");
}

FakeRestServer::Answer FakeRestServer::handleAddCategory(std::int64_t doctorId, const Json &body)
{
    std::vector<Field> fields = byDoctor;
    fields.push_back({"title", Kind::Text, Rule::RequiredNotBlank});
    if (auto problem = problemIn(body, fields))
        return refused(400, *problem);
    return done(insertTitled(m_categories, "doctor_id", doctorId, body.at("title").get<std::string>()),
        "Category added successfully");
}

FakeRestServer::Answer FakeRestServer::handleEditCategory(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, idAndTitle("category_id")))
        return refused(400, *problem);
    return retitle(owned(m_categories, "doctor_id", doctorId, body.at("category_id")), body, "Category not found",
        "Category updated successfully");
}

FakeRestServer::Answer FakeRestServer::handleDeleteCategory(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, idOnly("category_id")))
        return refused(400, *problem);
    if (!owned(m_categories, "doctor_id", doctorId, body.at("category_id")))
        return refused(404, "Category not found");
    const auto id = body.at("category_id").get<std::int64_t>();
    m_categories.erase(id);
    // The category's fields go with it, and records lose their category_id but keep their
    // category_data.
    std::erase_if(m_fields, [id](const auto &entry) { return entry.second.at("category_id") == id; });
    clearReferences(m_records, "category_id", id);
    return done(1, "Category deleted successfully");
}

FakeRestServer::Answer FakeRestServer::handleListCategoryFields(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, idOnly("category_id")))
        return refused(400, *problem);
    // Fields have no doctor_id, so ownership is checked through their category.
    if (!owned(m_categories, "doctor_id", doctorId, body.at("category_id")))
        return refused(404, "Category not found");
    return done(rowsOf(m_fields, "category_id", body.at("category_id").get<std::int64_t>()),
        "Category fields fetched successfully");
}

FakeRestServer::Answer FakeRestServer::handleEditCategoryField(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, idAndTitle("category_field_id")))
        return refused(400, *problem);
    const Json &id = body.at("category_field_id");
    // at() cannot throw, since ownsField has just found the field.
    Json *row = ownsField(doctorId, id) ? &m_fields.at(id.get<std::int64_t>()) : nullptr;
    return retitle(row, body, "Category field not found", "Category field updated successfully");
}

FakeRestServer::Answer FakeRestServer::handleDeleteCategoryField(std::int64_t doctorId, const Json &body)
{
    if (auto problem = problemIn(body, idOnly("category_field_id")))
        return refused(400, *problem);
    const Json &id = body.at("category_field_id");
    if (!ownsField(doctorId, id))
        return refused(404, "Category field not found");
    m_fields.erase(id.get<std::int64_t>());
    return done(1, "Category field deleted successfully");
}

// --- account -----------------------------------------------------------------

FakeRestServer::Answer FakeRestServer::handleLogin(std::int64_t, const Json &body)
{
    if (auto problem = problemIn(body, {{"id_token", Kind::Text, Rule::RequiredNotBlank}}))
        return refused(400, *problem);
    const auto idToken = body.at("id_token").get<std::string>();
    // Without an identity service every id token is refused with 401.
    const std::optional<std::string> email = m_identity ? m_identity->emailForIdToken(idToken) : std::nullopt;
    if (!email)
        return refused(401, "Invalid or expired id token");
    const Json *doctor = doctorByEmail(*email);
    if (!doctor)
        return refused(404, "Doctor not found. Please sign up first.");

    Json data = Json::object();
    // Keys are written in a fixed order with password null between name and storage_type. Each
    // login issues a new token, and earlier tokens stay valid.
    for (const char *key : {"id", "username", "name"})
        data[key] = doctor->at(key);
    data["password"] = nullptr;
    for (const char *key : {"storage_type", "guid", "google_drive"})
        data[key] = doctor->at(key);
    data["token"] = issueToken(doctor->at("id").get<std::int64_t>());
    return done(std::move(data), "Login successful");
}

FakeRestServer::Answer FakeRestServer::handleSignUp(std::int64_t, const Json &body)
{
    if (auto problem = problemIn(
            body, {{"id_token", Kind::Text, Rule::RequiredNotBlank}, {"name", Kind::Text, Rule::RequiredNotBlank}}))
        return refused(400, *problem);
    const auto idToken = body.at("id_token").get<std::string>();
    const std::optional<std::string> email = m_identity ? m_identity->emailForIdToken(idToken) : std::nullopt;
    // Both an email and a uid are needed; either missing answers 401.
    const std::optional<std::string> uid = m_identity ? m_identity->uidForIdToken(idToken) : std::nullopt;
    if (!email || !uid)
        return refused(401, "Invalid or expired id token");
    // doctorByEmail normalizes, so an email differing only in what normalizedEmail changes is a
    // duplicate (409).
    if (doctorByEmail(*email))
        return refused(409, "Email already registered");

    const Json &doctor = insertDoctor(*email, body.at("name").get<std::string>(), *uid);
    Json data = Json::object();
    // The sign-up answer includes uid, which the login answer leaves out.
    for (const char *key : {"id", "username", "guid", "name", "google_drive", "storage_type", "uid"})
        data[key] = doctor.at(key);
    data["token"] = issueToken(doctor.at("id").get<std::int64_t>());
    return done(std::move(data), "Doctor registered successfully");
}

FakeRestServer::Answer FakeRestServer::handleDeleteAccount(std::int64_t doctorId, const Json &body)
{
    // confirm_delete must be a JSON boolean: the string "true" fails as not a boolean, and false
    // is refused with its own message.
    if (auto problem = problemIn(body, {{"confirm_delete", Kind::Boolean, Rule::Required}}))
        return refused(400, *problem);
    if (!body.at("confirm_delete").get<bool>())
        return refused(400, "Account deletion not confirmed");
    forgetDoctor(doctorId);
    return done(nullptr, "Account deleted successfully");
}

// --- rows ------------------------------------------------------------------

FakeRestServer::Json &FakeRestServer::insertDoctor(
    const std::string &email, const std::string &name, const std::string &uid)
{
    // Every table draws its ids from the same nextId, with no table argument.
    const std::int64_t id = nextId();
    const std::string now = nowIso();
    Json row = Json::object();
    row["id"] = id;
    // The username is the normalized email, which doctorByEmail and forgetDoctor rely on.
    row["username"] = FakeIdentityService::normalizedEmail(email);
    row["name"] = name;
    row["uid"] = uid;
    row["guid"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    row["storage_type"] = "firebase";
    row["google_drive"] = nullptr;
    row["createdAt"] = now;
    row["updatedAt"] = now;
    return m_doctors[id] = std::move(row);
}

FakeRestServer::Json &FakeRestServer::insertRecord(std::int64_t doctorId, const Json &fields)
{
    const std::int64_t id = nextId();
    const std::string now = nowIso();
    // name defaults to "" and seeds the folder_id fallback: doctor 3 with name "Ann" gets "3/Ann".
    const Json name = valueOr(fields, "name_of_patient", "");
    char uniqueId[32];
    // Zero-padded to six digits: id 42 gives "PT-000042", and longer ids print in full.
    std::snprintf(uniqueId, sizeof uniqueId, "PT-%06lld", static_cast<long long>(id));

    Json row = Json::object();
    row["id"] = id;
    row["doctor_id"] = doctorId;
    row["name_of_patient"] = name;
    row["phone_of_patient"] = valueOr(fields, "phone_of_patient", nullptr);
    row["unique_id_of_patient"] = uniqueId;
    row["disease"] = valueOr(fields, "disease", nullptr);
    row["date_of_registration"] = valueOr(fields, "date_of_registration", "");
    row["age"] = valueOr(fields, "age", nullptr);
    row["sex"] = valueOr(fields, "sex", nullptr);
    row["avatar_url"] = valueOr(fields, "avatar_url", "");
    row["updatedAt"] = now;
    row["createdAt"] = now;
    row["folder_id"] = valueOr(fields, "folder_id", std::to_string(doctorId) + "/" + name.get<std::string>());
    // Only seeded records reach this default; add-patient always sends a useCase.
    row["useCase"] = valueOr(fields, "useCase", "doctor");
    row["category_id"] = valueOr(fields, "category_id", nullptr);
    row["category_data"] = valueOr(fields, "category_data", nullptr);
    return m_records[id] = std::move(row);
}

// ownerKey lets diseases and categories (doctor_id) and category fields (category_id) share this
// insert.
FakeRestServer::Json &FakeRestServer::insertTitled(
    std::map<std::int64_t, Json> &table, const char *ownerKey, std::int64_t ownerId, const std::string &title)
{
    const std::int64_t id = nextId();
    const std::string now = nowIso();
    Json row = Json::object();
    row["id"] = id;
    row[ownerKey] = ownerId;
    row["title"] = title;
    row["createdAt"] = now;
    row["updatedAt"] = now;
    return table[id] = std::move(row);
}

// A linear scan comparing normalized emails; the first match in id order wins.
const FakeRestServer::Json *FakeRestServer::doctorByEmail(const std::string &email) const
{
    const std::string username = FakeIdentityService::normalizedEmail(email);
    for (const auto &[id, row] : m_doctors) {
        if (row.at("username") == username)
            return &row;
    }
    return nullptr;
}

// The disease is checked before the category, so when both are foreign "Disease not found" is
// reported. A non-integer reference also counts as not found.
std::optional<std::string> FakeRestServer::refusedReference(std::int64_t doctorId, const Json &body) const
{
    const Json disease = valueOr(body, "disease", nullptr);
    if (!disease.is_null() && !owned(m_diseases, "doctor_id", doctorId, disease))
        return "Disease not found";
    const Json category = valueOr(body, "category_id", nullptr);
    if (!category.is_null() && !owned(m_categories, "doctor_id", doctorId, category))
        return "Category not found";
    return std::nullopt;
}

bool FakeRestServer::ownsField(std::int64_t doctorId, const Json &fieldId) const
{
    // A field is the caller's when the category it points at is.
    if (!fieldId.is_number_integer())
        return false;
    const auto field = m_fields.find(fieldId.get<std::int64_t>());
    return field != m_fields.end() && owned(m_categories, "doctor_id", doctorId, field->second.at("category_id"));
}

// A record as the list calls answer it: the disease as its row.
FakeRestServer::Json FakeRestServer::listedRecord(const Json &row) const
{
    Json listed = Json::object();
    for (const char *key : {"id", "name_of_patient", "phone_of_patient", "unique_id_of_patient"})
        listed[key] = row.at(key);
    const Json &disease = row.at("disease");
    const auto found = disease.is_number_integer() ? m_diseases.find(disease.get<std::int64_t>()) : m_diseases.end();
    listed["disease"] = found == m_diseases.end() ? Json() : found->second;
    for (const char *key :
        {"date_of_registration", "age", "sex", "avatar_url", "useCase", "folder_id", "category_id", "category_data"})
        listed[key] = row.at(key);
    return listed;
}

void FakeRestServer::forgetDoctor(std::int64_t doctorId)
{
    const auto doctor = m_doctors.find(doctorId);
    // An unknown id changes nothing, the identity account included.
    if (doctor == m_doctors.end())
        return;
    if (m_identity)
        m_identity->removeAccount(doctor->second.at("username"));
    // Fields are found through the doctor's categories and must go before those categories are
    // erased, since fields hold no doctor_id.
    for (const auto &category : rowsOf(m_categories, "doctor_id", doctorId)) {
        const auto categoryId = category.at("id").get<std::int64_t>();
        std::erase_if(
            m_fields, [categoryId](const auto &entry) { return entry.second.at("category_id") == categoryId; });
    }
    const auto ownedByDoctor = [doctorId](const auto &entry) { return entry.second.at("doctor_id") == doctorId; };
    std::erase_if(m_categories, ownedByDoctor);
    std::erase_if(m_diseases, ownedByDoctor);
    std::erase_if(m_records, ownedByDoctor);
    // Erasing the doctor's tokens makes any later call with them answer 401.
    std::erase_if(m_tokens, [doctorId](const auto &entry) { return entry.second == doctorId; });
    m_doctors.erase(doctor);
}

// --- seeding and state -------------------------------------------------------

std::int64_t FakeRestServer::addDoctor(const std::string &email, const std::string &password, const std::string &name)
{
    std::lock_guard lock(dataMutex());
    // Throws on an email already taken after normalization.
    if (doctorByEmail(email))
        throw std::invalid_argument("fake REST server: doctor exists: " + email);
    // Without an identity service the doctor gets a uid of its own.
    std::string uid = QUuid::createUuid().toString(QUuid::Id128).left(28).toStdString();
    // Creates the identity account when missing, then takes the uid of the account whose email
    // equals the normalized email; without a match the random uid stays.
    if (m_identity) {
        if (!m_identity->hasAccount(email))
            m_identity->addAccount(email, password);
        for (const FakeIdentityAccount &account : m_identity->accounts()) {
            if (account.email == FakeIdentityService::normalizedEmail(email))
                uid = account.uid;
        }
    }
    return insertDoctor(email, name, uid).at("id").get<std::int64_t>();
}

// Takes no lock itself; each caller already holds the data lock.
void FakeRestServer::requireDoctor(std::int64_t doctorId) const
{
    if (!m_doctors.contains(doctorId))
        throw std::invalid_argument("fake REST server: no doctor " + std::to_string(doctorId));
}

std::string FakeRestServer::issueToken(std::int64_t doctorId)
{
    std::lock_guard lock(dataMutex());
    requireDoctor(doctorId);
    const std::string token = randomToken();
    m_tokens[token] = doctorId;
    return token;
}

void FakeRestServer::revokeToken(const std::string &token)
{
    std::lock_guard lock(dataMutex());
    // An unknown token is ignored.
    m_tokens.erase(token);
}

std::int64_t FakeRestServer::addRecord(std::int64_t doctorId, const Json &fields)
{
    std::lock_guard lock(dataMutex());
    requireDoctor(doctorId);
    // Skips the checks add-patient applies; insertRecord fills missing keys with defaults.
    return insertRecord(doctorId, fields).at("id").get<std::int64_t>();
}

std::int64_t FakeRestServer::addDisease(std::int64_t doctorId, const std::string &title)
{
    std::lock_guard lock(dataMutex());
    requireDoctor(doctorId);
    return insertTitled(m_diseases, "doctor_id", doctorId, title).at("id").get<std::int64_t>();
}

std::int64_t FakeRestServer::addCategory(std::int64_t doctorId, const std::string &title)
{
    std::lock_guard lock(dataMutex());
    requireDoctor(doctorId);
    return insertTitled(m_categories, "doctor_id", doctorId, title).at("id").get<std::int64_t>();
}

std::int64_t FakeRestServer::addCategoryField(std::int64_t categoryId, const std::string &title)
{
    std::lock_guard lock(dataMutex());
    // Only the category's existence is checked, not its owner.
    if (!m_categories.contains(categoryId))
        throw std::invalid_argument("fake REST server: no category " + std::to_string(categoryId));
    return insertTitled(m_fields, "category_id", categoryId, title).at("id").get<std::int64_t>();
}

FakeRestServer::Json FakeRestServer::doctors() const
{
    std::lock_guard lock(dataMutex());
    Json rows = Json::array();
    // Copies every doctor row, in ascending id order.
    for (const auto &[id, row] : m_doctors)
        rows.push_back(row);
    return rows;
}

std::optional<std::int64_t> FakeRestServer::doctorIdForToken(const std::string &token) const
{
    std::lock_guard lock(dataMutex());
    const auto found = m_tokens.find(token);
    return found == m_tokens.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
}

FakeRestServer::Json FakeRestServer::record(std::int64_t recordId) const
{
    std::lock_guard lock(dataMutex());
    const auto found = m_records.find(recordId);
    // Null when absent; otherwise the stored row as it is, including doctor_id and timestamps,
    // unlike listedRecord.
    return found == m_records.end() ? Json() : found->second;
}

FakeRestServer::Json FakeRestServer::records(std::int64_t doctorId) const
{
    std::lock_guard lock(dataMutex());
    return rowsOf(m_records, "doctor_id", doctorId);
}

FakeRestServer::Json FakeRestServer::diseases(std::int64_t doctorId) const
{
    std::lock_guard lock(dataMutex());
    return rowsOf(m_diseases, "doctor_id", doctorId);
}

FakeRestServer::Json FakeRestServer::categories(std::int64_t doctorId) const
{
    std::lock_guard lock(dataMutex());
    return rowsOf(m_categories, "doctor_id", doctorId);
}

FakeRestServer::Json FakeRestServer::categoryFields(std::int64_t categoryId) const
{
    std::lock_guard lock(dataMutex());
    return rowsOf(m_fields, "category_id", categoryId);
}
