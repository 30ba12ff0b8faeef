#pragma once

#include "model/response/meta.h"

#include <QList>

#include <nlohmann/json.hpp>

using EditPatientsResponseMeta = Meta;

// Answer of the record edit call; data is empty in a refusal.
struct EditPatientsResponse {
    EditPatientsResponseMeta meta{};
    QList<qint64> data{};

    static EditPatientsResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
