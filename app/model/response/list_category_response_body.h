#pragma once

#include "model/response/category_data.h"
#include "model/response/meta.h"

#include <QList>

#include <nlohmann/json.hpp>

using ListCategoryResponseBodyMeta = Meta;

// Answer of the category list call; data is empty in a refusal.
struct ListCategoryResponseBody {
    ListCategoryResponseBodyMeta meta{};
    QList<CategoryData> data{};

    static ListCategoryResponseBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
