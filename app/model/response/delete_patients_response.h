/*
 * Holds the record delete answer: a Meta held by value and an optional integer data, converted by
 * the matching source's table.
 */
#pragma once

#include "model/response/meta.h"

#include <nlohmann/json.hpp>

#include <optional>

using DeletePatientsResponseMeta = Meta;

// Answer of the record delete call.
struct DeletePatientsResponse {
    DeletePatientsResponseMeta meta{};
    std::optional<qint64> data{};

    static DeletePatientsResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
