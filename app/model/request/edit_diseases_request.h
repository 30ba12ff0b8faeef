#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the disease edit call.
// Every key is written, null when absent.
struct EditDiseasesRequest {
    std::optional<qint64> disease_id{};
    std::optional<QString> title{};

    static EditDiseasesRequest fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
