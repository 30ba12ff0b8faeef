#pragma once

#include "support/fake_http_server.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class FakeIdentityService;
struct FakeRestAnswer;

// The system's REST server: the 19 calls under "/v1/doctor/" over in-memory
// doctors, records, diseases, categories and category fields. Every answer is
// the envelope {"meta":{"code","success","message"},"data":...}.
//
// Every call but the desktop login and sign-up needs "Authorization: Bearer
// <token>" with a token this server issued (401 otherwise). A call works on
// the data of the token's doctor, whatever "doctor_id" it sends. Refusals
// (validation, unknown ids, ids of another doctor) answer 200 with success
// false, a message and "data" null; a body that is not a JSON object answers
// 400. A body without "Content-Type: application/json" is read as {}.
//
// The login and sign-up accept the identity tokens of the FakeIdentityService
// given to the constructor (none without one). All public methods are
// thread-safe; stored rows come back as JSON copies.
class FakeRestServer : public FakeHttpServer {
public:
    using Json = nlohmann::ordered_json;

    explicit FakeRestServer(FakeIdentityService *identity = nullptr, int port = 0);
    ~FakeRestServer() override;

    // Seeding. addDoctor also creates the identity account when the server
    // has an identity service and the address has none yet. Each returns the
    // new row's id; an unknown owner id throws.
    std::int64_t addDoctor(const std::string &email, const std::string &password, const std::string &name);
    // A bearer token for the doctor, as the login gives.
    std::string issueToken(std::int64_t doctorId);
    void revokeToken(const std::string &token);
    // `fields`: keys of the add-record call; absent ones get defaults.
    std::int64_t addRecord(std::int64_t doctorId, const Json &fields);
    std::int64_t addDisease(std::int64_t doctorId, const std::string &title);
    std::int64_t addCategory(std::int64_t doctorId, const std::string &title);
    std::int64_t addCategoryField(std::int64_t categoryId, const std::string &title);

    // State, as stored (records keep the disease as its id).
    Json doctors() const;
    std::optional<std::int64_t> doctorIdForToken(const std::string &token) const;
    Json record(std::int64_t recordId) const; // null when there is none
    Json records(std::int64_t doctorId) const;
    Json diseases(std::int64_t doctorId) const;
    Json categories(std::int64_t doctorId) const;
    Json categoryFields(std::int64_t categoryId) const;

private:
    using Answer = FakeRestAnswer;
    enum class Access { Open, Bearer };
    // Open calls get doctor id 0.
    using Call = Answer (FakeRestServer::*)(std::int64_t doctorId, const Json &body);

    void api(const std::string &method, const std::string &name, Access access, Call call);

    Answer handleListPatients(std::int64_t doctorId, const Json &body);
    Answer handleAddPatient(std::int64_t doctorId, const Json &body);
    Answer handleEditPatient(std::int64_t doctorId, const Json &body);
    Answer handleDeletePatient(std::int64_t doctorId, const Json &body);
    Answer handleListPatientsOfCategory(std::int64_t doctorId, const Json &body);
    Answer handleListDiseases(std::int64_t doctorId, const Json &body);
    Answer handleAddDisease(std::int64_t doctorId, const Json &body);
    Answer handleEditDisease(std::int64_t doctorId, const Json &body);
    Answer handleDeleteDisease(std::int64_t doctorId, const Json &body);
    Answer handleListCategories(std::int64_t doctorId, const Json &body);
    Answer handleAddCategory(std::int64_t doctorId, const Json &body);
    Answer handleEditCategory(std::int64_t doctorId, const Json &body);
    Answer handleDeleteCategory(std::int64_t doctorId, const Json &body);
    Answer handleListCategoryFields(std::int64_t doctorId, const Json &body);
    Answer handleEditCategoryField(std::int64_t doctorId, const Json &body);
    Answer handleDeleteCategoryField(std::int64_t doctorId, const Json &body);
    Answer handleLogin(std::int64_t doctorId, const Json &body);
    Answer handleSignUp(std::int64_t doctorId, const Json &body);
    Answer handleDeleteAccount(std::int64_t doctorId, const Json &body);

    std::int64_t nextId() { return ++m_lastId; }
    Json &insertDoctor(const std::string &email, const std::string &name, const std::string &uid);
    Json &insertRecord(std::int64_t doctorId, const Json &fields);
    Json &insertTitled(
        std::map<std::int64_t, Json> &table, const char *ownerKey, std::int64_t ownerId, const std::string &title);
    const Json *doctorByEmail(const std::string &email) const;
    std::optional<std::string> refusedReference(std::int64_t doctorId, const Json &body) const;
    bool ownsField(std::int64_t doctorId, const Json &fieldId) const;
    Json listedRecord(const Json &row) const;
    void forgetDoctor(std::int64_t doctorId);
    void requireDoctor(std::int64_t doctorId) const;

    FakeIdentityService *m_identity;
    std::int64_t m_lastId = 0; // one sequence for every table, so mixed-up ids never match
    std::map<std::int64_t, Json> m_doctors;
    std::map<std::int64_t, Json> m_records;
    std::map<std::int64_t, Json> m_diseases;
    std::map<std::int64_t, Json> m_categories;
    std::map<std::int64_t, Json> m_fields;
    std::map<std::string, std::int64_t> m_tokens; // bearer token -> doctor id
};
