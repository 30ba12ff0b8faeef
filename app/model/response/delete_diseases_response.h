/*
 * Holds the disease delete answer: a Meta held by value and an optional integer data, both
 * converted by the two-key table in the matching source.
 */
#pragma once

#include "model/response/meta.h"

#include <nlohmann/json.hpp>

#include <optional>

using DeleteDiseasesResponseMeta = Meta;

// Answer of the disease delete call.
struct DeleteDiseasesResponse {
    DeleteDiseasesResponseMeta meta{};
    std::optional<qint64> data{};

    static DeleteDiseasesResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
