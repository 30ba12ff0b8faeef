#include "support/fake_identity_service.h"

#include <QByteArray>
#include <QUuid>

#include <algorithm>
#include <regex>
#include <stdexcept>

namespace {

constexpr const char *projectNumber = "100000000000";
constexpr size_t minimumPasswordLength = 6;

// Opaque, URL-safe random text of 16 bytes per `parts`.
std::string randomText(int parts)
{
    QByteArray bytes;
    for (int i = 0; i < parts; ++i)
        bytes += QUuid::createUuid().toRfc4122();
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
}

size_t codePoints(const std::string &text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// A string member of a request, or nothing when it is absent or of another type.
std::optional<std::string> textOf(const nlohmann::ordered_json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

// The JSON object of a request, or nothing when the body is not one.
std::optional<nlohmann::ordered_json> jsonObjectOf(const httplib::Request &request)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return std::nullopt;
    return body;
}

} // namespace

std::string FakeIdentityService::normalizedEmail(std::string email)
{
    std::transform(
        email.begin(), email.end(), email.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return email;
}

FakeIdentityService::FakeIdentityService(std::string apiKey, int port)
    : FakeHttpServer(port)
    , m_apiKey(std::move(apiKey))
{
    serve("/v1/accounts:signUp", &FakeIdentityService::signUp);
    serve("/v1/accounts:signInWithPassword", &FakeIdentityService::signInWithPassword);
    serve("/v1/accounts:sendOobCode", &FakeIdentityService::sendOobCode);
    serve("/v1/token", &FakeIdentityService::refreshToken);
    // Anything else is recorded too, so a test sees a client's wrong path.
    for (const char *method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
        route(method, ".*", [](const httplib::Request &, httplib::Response &response) {
            const Outcome notFound = failure(404, "Not Found", "notFound", "NOT_FOUND");
            setJson(response, notFound.body.dump(), notFound.status);
        });
    }
}

FakeIdentityService::~FakeIdentityService()
{
    // The handlers use this object's members: stop them before those go.
    stop();
}

void FakeIdentityService::serve(const std::string &path, Operation operation)
{
    route("POST", path, [this, operation](const httplib::Request &request, httplib::Response &response) {
        const std::string key = request.has_param("key") ? request.get_param_value("key") : std::string();
        Outcome outcome;
        if (key.empty()) {
            outcome = failure(403, "The request is missing a valid API key.", "forbidden", "PERMISSION_DENIED");
        } else if (key != m_apiKey) {
            outcome = failure(400, "API key not valid. Please pass a valid API key.", "badRequest", "INVALID_ARGUMENT");
        } else {
            outcome = (this->*operation)(request);
        }
        setJson(response, outcome.body.dump(), outcome.status);
    });
}

FakeIdentityService::Outcome FakeIdentityService::failure(
    int status, const std::string &message, const std::string &reason, const std::string &googleStatus)
{
    Json detail = Json::object();
    detail["message"] = message;
    detail["domain"] = "global";
    detail["reason"] = reason;
    Json error = Json::object();
    error["code"] = status;
    error["message"] = message;
    error["errors"] = Json::array({detail});
    if (!googleStatus.empty())
        error["status"] = googleStatus;
    Json body = Json::object();
    body["error"] = std::move(error);
    return Outcome{status, std::move(body)};
}

std::optional<FakeIdentityService::Outcome> FakeIdentityService::emailProblem(const Json &body, const char *missingCode)
{
    static const std::regex shape(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
    const std::optional<std::string> email = textOf(body, "email");
    if (!email || email->empty())
        return failure(400, missingCode);
    if (!std::regex_match(*email, shape))
        return failure(400, "INVALID_EMAIL");
    return std::nullopt;
}

FakeIdentityService::Outcome FakeIdentityService::parseFailure()
{
    return failure(400, "Invalid JSON payload received. Expected an object.", "parseError", "INVALID_ARGUMENT");
}

FakeIdentityService::Outcome FakeIdentityService::signUp(const httplib::Request &request)
{
    const std::optional<Json> body = jsonObjectOf(request);
    if (!body)
        return parseFailure();
    if (auto problem = emailProblem(*body, "MISSING_EMAIL"))
        return *problem;
    const std::optional<std::string> password = textOf(*body, "password");
    if (!password || password->empty())
        return failure(400, "MISSING_PASSWORD");
    const std::string email = normalizedEmail(*textOf(*body, "email"));
    if (m_accounts.contains(email))
        return failure(400, "EMAIL_EXISTS");
    if (codePoints(*password) < minimumPasswordLength)
        return failure(400, "WEAK_PASSWORD : Password should be at least 6 characters");

    const std::string uid = addAccount(email, *password);
    Json answer = Json::object();
    answer["kind"] = "identitytoolkit#SignupNewUserResponse";
    answer["email"] = email;
    answer["localId"] = uid;
    Json tokens = issueTokens(*findByEmail(email), *body);
    answer.update(tokens);
    return Outcome{200, std::move(answer)};
}

FakeIdentityService::Outcome FakeIdentityService::signInWithPassword(const httplib::Request &request)
{
    const std::optional<Json> body = jsonObjectOf(request);
    if (!body)
        return parseFailure();
    if (auto problem = emailProblem(*body, "INVALID_EMAIL"))
        return *problem;
    const std::optional<std::string> password = textOf(*body, "password");
    if (!password || password->empty())
        return failure(400, "MISSING_PASSWORD");

    const FakeIdentityAccount *account = findByEmail(normalizedEmail(*textOf(*body, "email")));
    if (!account)
        return failure(400, m_improvedPrivacy ? "INVALID_LOGIN_CREDENTIALS" : "EMAIL_NOT_FOUND");
    if (account->password != *password)
        return failure(400, m_improvedPrivacy ? "INVALID_LOGIN_CREDENTIALS" : "INVALID_PASSWORD");
    if (account->disabled)
        return failure(400, "USER_DISABLED");

    Json answer = Json::object();
    answer["kind"] = "identitytoolkit#VerifyPasswordResponse";
    answer["localId"] = account->uid;
    answer["email"] = account->email;
    answer["displayName"] = "";
    answer["registered"] = true;
    Json tokens = issueTokens(*account, *body);
    answer.update(tokens);
    return Outcome{200, std::move(answer)};
}

FakeIdentityService::Outcome FakeIdentityService::sendOobCode(const httplib::Request &request)
{
    const std::optional<Json> body = jsonObjectOf(request);
    if (!body)
        return parseFailure();
    const std::optional<std::string> type = textOf(*body, "requestType");
    if (!type || type->empty())
        return failure(400, "MISSING_REQ_TYPE");
    if (*type != "PASSWORD_RESET")
        return failure(400, "INVALID_REQ_TYPE");
    if (auto problem = emailProblem(*body, "MISSING_EMAIL"))
        return *problem;

    const std::string email = normalizedEmail(*textOf(*body, "email"));
    if (findByEmail(email))
        m_resetMails.push_back(email);
    else if (!m_improvedPrivacy)
        return failure(400, "EMAIL_NOT_FOUND");
    Json answer = Json::object();
    answer["kind"] = "identitytoolkit#GetOobConfirmationCodeResponse";
    answer["email"] = email;
    return Outcome{200, std::move(answer)};
}

FakeIdentityService::Outcome FakeIdentityService::refreshToken(const httplib::Request &request)
{
    // The secure-token service takes a form body.
    httplib::Params form;
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        httplib::detail::parse_query_text(request.body, form);
    const auto field = [&form](const char *name) {
        const auto found = form.find(name);
        return found == form.end() ? std::string() : found->second;
    };
    const std::string grantType = field("grant_type");
    const std::string token = field("refresh_token");
    if (grantType.empty())
        return failure(400, "MISSING_GRANT_TYPE");
    if (grantType != "refresh_token")
        return failure(400, "INVALID_GRANT_TYPE");
    if (token.empty())
        return failure(400, "MISSING_REFRESH_TOKEN");
    const auto grant = m_refreshTokens.find(token);
    if (grant == m_refreshTokens.end())
        return failure(400, "INVALID_REFRESH_TOKEN");
    if (grant->second.revoked)
        return failure(400, "TOKEN_EXPIRED");
    const FakeIdentityAccount *account = findByUid(grant->second.uid);
    if (!account)
        return failure(400, "USER_NOT_FOUND");
    if (account->disabled)
        return failure(400, "USER_DISABLED");

    const std::string idToken = randomText(3);
    m_idTokens[idToken] = account->uid;
    Json answer = Json::object();
    answer["access_token"] = idToken;
    answer["expires_in"] = expiresInSeconds;
    answer["token_type"] = "Bearer";
    answer["refresh_token"] = token;
    answer["id_token"] = idToken;
    answer["user_id"] = account->uid;
    answer["project_id"] = projectNumber;
    return Outcome{200, std::move(answer)};
}

FakeIdentityService::Json FakeIdentityService::issueTokens(const FakeIdentityAccount &account, const Json &request)
{
    // Tokens come only to a caller that asks for them.
    Json tokens = Json::object();
    if (request.value("returnSecureToken", Json()) != Json(true))
        return tokens;
    const std::string idToken = randomText(3);
    const std::string refresh = randomText(2);
    m_idTokens[idToken] = account.uid;
    m_refreshTokens[refresh] = RefreshGrant{account.uid, false};
    tokens["idToken"] = idToken;
    tokens["refreshToken"] = refresh;
    tokens["expiresIn"] = expiresInSeconds;
    return tokens;
}

FakeIdentityAccount *FakeIdentityService::findByEmail(const std::string &email)
{
    const auto found = m_accounts.find(normalizedEmail(email));
    return found == m_accounts.end() ? nullptr : &found->second;
}

const FakeIdentityAccount *FakeIdentityService::findByUid(const std::string &uid) const
{
    for (const auto &[email, account] : m_accounts) {
        if (account.uid == uid)
            return &account;
    }
    return nullptr;
}

void FakeIdentityService::setImprovedEmailPrivacy(bool on)
{
    std::lock_guard lock(dataMutex());
    m_improvedPrivacy = on;
}

std::string FakeIdentityService::addAccount(const std::string &email, const std::string &password)
{
    std::lock_guard lock(dataMutex());
    const std::string key = normalizedEmail(email);
    if (m_accounts.contains(key))
        throw std::invalid_argument("fake identity: account exists: " + key);
    const std::string uid = QUuid::createUuid().toString(QUuid::Id128).left(28).toStdString();
    m_accounts[key] = FakeIdentityAccount{uid, key, password, false};
    return uid;
}

bool FakeIdentityService::hasAccount(const std::string &email) const
{
    std::lock_guard lock(dataMutex());
    return m_accounts.contains(normalizedEmail(email));
}

void FakeIdentityService::removeAccount(const std::string &email)
{
    std::lock_guard lock(dataMutex());
    const auto found = m_accounts.find(normalizedEmail(email));
    if (found == m_accounts.end())
        return;
    const std::string uid = found->second.uid;
    m_accounts.erase(found);
    std::erase_if(m_idTokens, [&uid](const auto &entry) { return entry.second == uid; });
}

void FakeIdentityService::setDisabled(const std::string &email, bool disabled)
{
    std::lock_guard lock(dataMutex());
    if (FakeIdentityAccount *account = findByEmail(email))
        account->disabled = disabled;
}

std::string FakeIdentityService::issueIdToken(const std::string &email)
{
    std::lock_guard lock(dataMutex());
    const FakeIdentityAccount *account = findByEmail(email);
    if (!account)
        throw std::invalid_argument("fake identity: no account " + email);
    const std::string idToken = randomText(3);
    m_idTokens[idToken] = account->uid;
    return idToken;
}

void FakeIdentityService::expireIdTokens()
{
    std::lock_guard lock(dataMutex());
    m_idTokens.clear();
}

void FakeIdentityService::revokeTokens(const std::string &email)
{
    std::lock_guard lock(dataMutex());
    const FakeIdentityAccount *account = findByEmail(email);
    if (!account)
        return;
    const std::string uid = account->uid;
    std::erase_if(m_idTokens, [&uid](const auto &entry) { return entry.second == uid; });
    for (auto &[token, grant] : m_refreshTokens) {
        if (grant.uid == uid)
            grant.revoked = true;
    }
}

bool FakeIdentityService::isValidIdToken(const std::string &idToken) const
{
    return uidForIdToken(idToken).has_value();
}

std::optional<std::string> FakeIdentityService::emailForIdToken(const std::string &idToken) const
{
    std::lock_guard lock(dataMutex());
    const std::optional<std::string> uid = uidForIdToken(idToken);
    const FakeIdentityAccount *account = uid ? findByUid(*uid) : nullptr;
    return account ? std::optional<std::string>(account->email) : std::nullopt;
}

std::optional<std::string> FakeIdentityService::uidForIdToken(const std::string &idToken) const
{
    std::lock_guard lock(dataMutex());
    const auto found = m_idTokens.find(idToken);
    if (found == m_idTokens.end() || !findByUid(found->second))
        return std::nullopt;
    return found->second;
}

std::vector<FakeIdentityAccount> FakeIdentityService::accounts() const
{
    std::lock_guard lock(dataMutex());
    std::vector<FakeIdentityAccount> all;
    for (const auto &[email, account] : m_accounts)
        all.push_back(account);
    return all;
}

std::vector<std::string> FakeIdentityService::resetMailsSent() const
{
    std::lock_guard lock(dataMutex());
    return m_resetMails;
}
