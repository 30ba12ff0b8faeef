#pragma once

#include "model/response/category_field.h"
#include "model/response/meta.h"

#include <QList>
#include <QStringList>

#include <nlohmann/json.hpp>

// Answer of the category field list call; data is empty in a refusal. An entry that
// does not fit (a missing time, say) is left out of data and reported in
// unreadable, which the JSON form does not carry.
struct ListCategoryFieldResponse {
    Meta meta{};
    QList<CategoryField> data{};
    QStringList unreadable{};

    static ListCategoryFieldResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
