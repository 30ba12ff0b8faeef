#pragma once

#include "support/fake_http_server.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

// The Realtime Database's REST interface over an in-memory JSON tree: GET,
// PUT, PATCH (multi-path, also at the root) and DELETE on "<path>.json".
// Server values {".sv":"timestamp"} become epoch milliseconds; requests are
// recorded as sent, so tests see the placeholder that went over the wire.
// Errors have the database's shape, {"error":"Permission denied"}.
class FakeRealtimeDatabase : public FakeHttpServer {
public:
    explicit FakeRealtimeDatabase(int port = 0);
    ~FakeRealtimeDatabase() override;

    // When set, requests need an `auth` query parameter it accepts; others
    // get 401.
    void setAuthValidator(std::function<bool(const std::string &token)> validator);

    // The tree oracle: the value at a "/"-separated path (null when absent).
    nlohmann::ordered_json value(const std::string &path = std::string()) const;
    void setValue(const std::string &path, nlohmann::ordered_json value);

private:
    using Segments = std::vector<std::string>;

    void handle(const httplib::Request &request, httplib::Response &response);
    void write(const Segments &path, nlohmann::ordered_json value);
    const nlohmann::ordered_json *find(const Segments &path) const;
    static Segments split(const std::string &path);
    static bool validKey(const std::string &key);
    static bool validData(const nlohmann::ordered_json &value);
    static nlohmann::ordered_json resolved(const nlohmann::ordered_json &value, long long nowMs);
    static void error(httplib::Response &response, int status, const std::string &message);

    std::function<bool(const std::string &)> m_authValidator;
    nlohmann::ordered_json m_root;
};
