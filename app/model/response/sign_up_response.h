#pragma once

#include "model/response/meta.h"
#include "model/response/sign_up_response_data.h"

#include <nlohmann/json.hpp>

#include <optional>

using SignUpResponseMeta = Meta;

// Answer of the desktop login.
struct SignUpResponse {
    SignUpResponseMeta meta{};
    std::optional<SignUpResponseData> data{};

    static SignUpResponse fromJson(const nlohmann::ordered_json &json);
    // A diagnostic form: the data without its "token" and "password".
    nlohmann::ordered_json toJson() const;
};
