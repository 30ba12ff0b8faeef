#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the category delete call.
// Every key is written, null when absent.
struct DeleteCategoryRequestBody {
    qint64 category_id = 0;

    static DeleteCategoryRequestBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
