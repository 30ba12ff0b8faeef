#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the disease add call.
// Every key is written, null when absent.
struct AddDiseasesRequest {
    std::optional<qint64> doctor_id{};
    std::optional<QString> title{};

    static AddDiseasesRequest fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
