#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the category edit call.
// Every key is written, null when absent.
struct EditCategoryRequestBody {
    std::optional<qint64> category_id{};
    std::optional<QString> title{};

    static EditCategoryRequestBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
