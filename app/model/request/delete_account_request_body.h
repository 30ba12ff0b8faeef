#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the account deletion.
// Every key is written, null when absent.
struct DeleteAccountRequestBody {
    std::optional<bool> confirm_delete{};

    static DeleteAccountRequestBody fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
