#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One custom field of a category; category_id is the owning category.
struct CategoryField {
    std::optional<qint64> id{};
    std::optional<qint64> category_id{};
    std::optional<QString> title{};
    QDateTime updatedAt{};
    QDateTime createdAt{};

    static CategoryField fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
