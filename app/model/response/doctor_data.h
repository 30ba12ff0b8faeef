#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The doctor that a sign-up registered. token is the REST server's bearer
// token for the new account and must never reach a log.
struct DoctorData {
    std::optional<qint64> id{};
    std::optional<QString> username{};
    std::optional<QString> guid{};
    std::optional<QString> name{};
    std::optional<QString> google_drive{};
    std::optional<QString> storage_type{};
    std::optional<QString> uid{};
    std::optional<QString> token{};

    static DoctorData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
