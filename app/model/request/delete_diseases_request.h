#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the disease delete call.
// Every key is written, null when absent.
struct DeleteDiseasesRequest {
    qint64 disease_id = 0;

    static DeleteDiseasesRequest fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
