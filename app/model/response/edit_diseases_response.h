#pragma once

#include "model/response/meta.h"

#include <QList>

#include <nlohmann/json.hpp>

using EditDiseasesResponseMeta = Meta;

// Answer of the disease edit call; data is empty in a refusal.
struct EditDiseasesResponse {
    EditDiseasesResponseMeta meta{};
    QList<qint64> data{};

    static EditDiseasesResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
