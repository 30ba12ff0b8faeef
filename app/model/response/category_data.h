/*
 * A category as the server sends it: id, owning doctor and title may each be absent, while both
 * times are plain QDateTime values.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A category of custom fields.
struct CategoryData {
    std::optional<qint64> id{};
    std::optional<qint64> doctor_id{};
    std::optional<QString> title{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    static CategoryData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
