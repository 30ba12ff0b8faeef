#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the record list call; doctor_id is null when none is stored.
// Every key is written, null when absent.
struct ListPatientsRequest {
    std::optional<qint64> doctor_id{};

    static ListPatientsRequest fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
