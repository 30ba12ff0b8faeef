#pragma once

#include "model/response/doctor_data.h"
#include "model/response/meta.h"

#include <nlohmann/json.hpp>

#include <optional>

// Answer of the desktop sign-up. Both parts are optional; an answer without
// meta counts as a failure for the caller.
struct RegisterDoctorDesktopResponse {
    std::optional<Meta> meta{};
    std::optional<DoctorData> data{};

    static RegisterDoctorDesktopResponse fromJson(const nlohmann::ordered_json &json);
    // A diagnostic form: the data without its "token".
    nlohmann::ordered_json toJson() const;
};
