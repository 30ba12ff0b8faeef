#pragma once

#include "model/response/add_diseases_response_data.h"
#include "model/response/meta.h"

#include <nlohmann/json.hpp>

#include <optional>

using AddDiseasesResponseMeta = Meta;

// Answer of the disease add call; data is absent only in a refusal.
struct AddDiseasesResponse {
    AddDiseasesResponseMeta meta{};
    std::optional<AddDiseasesResponseData> data{};

    static AddDiseasesResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
