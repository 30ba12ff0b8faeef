#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Body of the record delete call.
// Every key is written, null when absent.
struct DeletePatientsRequest {
    qint64 patient_id = 0;

    static DeletePatientsRequest fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
