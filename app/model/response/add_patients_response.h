#pragma once

#include "model/response/add_patients_response_data.h"
#include "model/response/meta.h"

#include <nlohmann/json.hpp>

#include <optional>

using AddPatientsResponseMeta = Meta;

// Answer of the record add call; data is absent only in a refusal.
struct AddPatientsResponse {
    AddPatientsResponseMeta meta{};
    std::optional<AddPatientsResponseData> data{};

    static AddPatientsResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
