#pragma once

#include "model/response/meta.h"

#include <nlohmann/json.hpp>

// Answer of the account deletion; its "data" is not read.
struct DeleteDoctorResponseBody {
    Meta meta{};

    static DeleteDoctorResponseBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
