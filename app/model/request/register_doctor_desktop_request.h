#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the desktop sign-up: the identity token and the doctor's name.
// Every key is written, null when absent.
struct RegisterDoctorDesktopRequest {
    std::optional<QString> id_token{};
    std::optional<QString> name{};

    static RegisterDoctorDesktopRequest fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
