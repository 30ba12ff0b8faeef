#pragma once

#include "model/response/category_data.h"
#include "model/response/meta.h"

#include <nlohmann/json.hpp>

#include <optional>

// Answer of the category add call; data is absent only in a refusal.
struct AddCategoryResponseBody {
    Meta meta{};
    std::optional<CategoryData> data{};

    static AddCategoryResponseBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
