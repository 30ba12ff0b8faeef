#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the call that lists the records of a category.
// Every key is written, null when absent.
struct GetPatientsListOfCategoryRequestBody {
    std::optional<qint64> doctor_id{};
    std::optional<qint64> category_id{};

    static GetPatientsListOfCategoryRequestBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
