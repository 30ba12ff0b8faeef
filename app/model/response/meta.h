#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The outcome part of every REST answer. success true means the call did what
// was asked; otherwise callers show message.
struct Meta {
    std::optional<qint64> code{};
    std::optional<bool> success{};
    std::optional<QString> message{};

    static Meta fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
