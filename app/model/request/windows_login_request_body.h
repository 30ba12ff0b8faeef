#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the desktop login: the identity token from the identity service.
// Every key is written, null when absent.
struct WindowsLoginRequestBody {
    std::optional<QString> id_token{};

    static WindowsLoginRequestBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
