#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the category field edit call.
// Every key is written, null when absent.
struct EditCategoryFieldRequestBody {
    std::optional<qint64> category_field_id{};
    std::optional<QString> title{};

    static EditCategoryFieldRequestBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
