#pragma once

#include "model/response/meta.h"

#include <nlohmann/json.hpp>

#include <optional>

// Answer of the edit and delete calls of categories and category fields; its
// "data" is not interpreted and kept as received.
struct NullResponseBody {
    Meta meta{};
    std::optional<nlohmann::ordered_json> data{};

    static NullResponseBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
