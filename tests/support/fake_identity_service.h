#pragma once

#include "support/fake_http_server.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

// An account of the fake identity service.
struct FakeIdentityAccount {
    std::string uid;
    std::string email; // lower case, as the service keeps it
    std::string password;
    bool disabled = false;
};

// The identity service and its secure-token service on one fake server:
// POST "/v1/accounts:signUp", "/v1/accounts:signInWithPassword",
// "/v1/accounts:sendOobCode" (PASSWORD_RESET) and "/v1/token" (refresh, form
// body). Every call needs the query parameter key=<apiKey>; failures use the
// service's error shape {"error":{"code","message","errors":[...]}}.
//
// Tokens are opaque random strings. An identity token stays valid until
// expireIdTokens() or revokeTokens(); the other fakes check the tokens they
// receive with isValidIdToken(), emailForIdToken() or uidForIdToken().
// All public methods are thread-safe.
class FakeIdentityService : public FakeHttpServer {
public:
    static constexpr const char *defaultApiKey = "AIzaSyFakeIdentityServiceKey00000000000";
    static constexpr const char *expiresInSeconds = "3600";

    explicit FakeIdentityService(std::string apiKey = defaultApiKey, int port = 0);
    ~FakeIdentityService() override;

    const std::string &apiKey() const { return m_apiKey; }
    // An address as the service keeps and compares it: lower case.
    static std::string normalizedEmail(std::string email);

    // E-mail enumeration protection, on by default: any bad sign-in fails
    // with INVALID_LOGIN_CREDENTIALS and a reset for an unknown address
    // answers 200 without a mail. Off: EMAIL_NOT_FOUND and INVALID_PASSWORD.
    void setImprovedEmailPrivacy(bool on);

    // Seeding. addAccount returns the new account's uid and throws when the
    // address is taken; issueIdToken gives a valid identity token for an
    // existing account without going through HTTP.
    std::string addAccount(const std::string &email, const std::string &password);
    bool hasAccount(const std::string &email) const;
    void removeAccount(const std::string &email);
    void setDisabled(const std::string &email, bool disabled);
    std::string issueIdToken(const std::string &email);

    // Every identity token issued so far stops being valid; refresh tokens
    // still give new ones.
    void expireIdTokens();
    // The account's identity and refresh tokens stop working (as after a
    // password change); a refresh then fails with TOKEN_EXPIRED.
    void revokeTokens(const std::string &email);

    // Lookups for the other fakes: nothing for an unknown, expired or
    // revoked token.
    bool isValidIdToken(const std::string &idToken) const;
    std::optional<std::string> emailForIdToken(const std::string &idToken) const;
    std::optional<std::string> uidForIdToken(const std::string &idToken) const;

    std::vector<FakeIdentityAccount> accounts() const;
    // The addresses password-reset mails were sent to, in order.
    std::vector<std::string> resetMailsSent() const;

private:
    using Json = nlohmann::ordered_json;
    struct Outcome {
        int status;
        Json body;
    };
    struct RefreshGrant {
        std::string uid;
        bool revoked = false;
    };
    using Operation = Outcome (FakeIdentityService::*)(const httplib::Request &);

    void serve(const std::string &path, Operation operation);
    Outcome signUp(const httplib::Request &request);
    Outcome signInWithPassword(const httplib::Request &request);
    Outcome sendOobCode(const httplib::Request &request);
    Outcome refreshToken(const httplib::Request &request);

    Json issueTokens(const FakeIdentityAccount &account, const Json &request);
    FakeIdentityAccount *findByEmail(const std::string &email);
    const FakeIdentityAccount *findByUid(const std::string &uid) const;

    static Outcome failure(int status, const std::string &message, const std::string &reason = "invalid",
        const std::string &googleStatus = {});
    static Outcome parseFailure();
    static std::optional<Outcome> emailProblem(const Json &body, const char *missingCode);

    std::string m_apiKey;
    bool m_improvedPrivacy = true;
    std::map<std::string, FakeIdentityAccount> m_accounts; // by e-mail
    std::map<std::string, std::string> m_idTokens;         // token -> uid
    std::map<std::string, RefreshGrant> m_refreshTokens;   // token -> grant
    std::vector<std::string> m_resetMails;
};
