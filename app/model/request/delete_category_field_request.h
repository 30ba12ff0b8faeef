#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the category field delete call.
// Every key is written, null when absent.
struct DeleteCategoryFieldRequest {
    qint64 category_field_id = 0;

    static DeleteCategoryFieldRequest fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
