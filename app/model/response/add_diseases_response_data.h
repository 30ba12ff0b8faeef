/*
 * Holds the disease record from the add answer; every member except the two timestamps is
 * optional, and the timestamps stay default-constructed until decoded.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The disease as the server created it.
struct AddDiseasesResponseData {
    std::optional<qint64> id{};
    std::optional<qint64> doctor_id{};
    std::optional<QString> title{};
    QDateTime updatedAt{};
    QDateTime createdAt{};

    static AddDiseasesResponseData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
