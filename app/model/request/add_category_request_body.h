#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the category add call.
// Every key is written, null when absent.
struct AddCategoryRequestBody {
    std::optional<qint64> doctor_id{};
    std::optional<QString> title{};

    static AddCategoryRequestBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
