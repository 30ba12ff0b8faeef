#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The signed-in doctor. token is the REST server's bearer token; token and
// password are secrets and must never reach a log.
struct SignUpResponseData {
    std::optional<qint64> id{};
    std::optional<QString> username{};
    std::optional<QString> name{};
    std::optional<QString> password{};
    std::optional<QString> storage_type{};
    std::optional<nlohmann::ordered_json> guid{};
    std::optional<nlohmann::ordered_json> google_drive{};
    std::optional<QString> token{};

    static SignUpResponseData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
