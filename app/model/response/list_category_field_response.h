#pragma once

#include "model/response/category_field.h"
#include "model/response/meta.h"

#include <QList>

#include <nlohmann/json.hpp>

// Answer of the category field list call; data is empty in a refusal.
struct ListCategoryFieldResponse {
    Meta meta{};
    QList<CategoryField> data{};

    static ListCategoryFieldResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
