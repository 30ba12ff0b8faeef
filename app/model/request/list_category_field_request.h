#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the category field list call (it carries no doctor id).
// Every key is written, null when absent.
struct ListCategoryFieldRequest {
    std::optional<qint64> category_id{};

    static ListCategoryFieldRequest fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
