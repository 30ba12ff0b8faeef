#pragma once

#include "model/response/category_data.h"
#include "model/response/meta.h"

#include <QList>
#include <QStringList>

#include <nlohmann/json.hpp>

using ListCategoryResponseBodyMeta = Meta;

// Answer of the category list call; data is empty in a refusal. An entry that
// does not fit (a missing time, say) is left out of data and reported in
// unreadable, which the JSON form does not carry.
struct ListCategoryResponseBody {
    ListCategoryResponseBodyMeta meta{};
    QList<CategoryData> data{};
    QStringList unreadable{};

    static ListCategoryResponseBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
