#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// An entry of the doctor's disease library. toJson writes an absent time as
// null, so a record that carries a disease without times can still be written.
struct Disease {
    std::optional<qint64> id{};
    std::optional<qint64> doctor_id{};
    std::optional<QString> title{};
    std::optional<QDateTime> createdAt{};
    std::optional<QDateTime> updatedAt{};

    static Disease fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    // The same library entry: equal ids (two diseases without id are equal).
    bool operator==(const Disease &other) const { return id == other.id; }
};
