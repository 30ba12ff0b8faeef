#pragma once

#include "model/response/disease.h"
#include "model/response/meta.h"

#include <QList>

#include <nlohmann/json.hpp>

using ListDiseasesResponseMeta = Meta;

// Answer of the disease list call; data is empty in a refusal.
struct ListDiseasesResponse {
    ListDiseasesResponseMeta meta{};
    QList<Disease> data{};

    static ListDiseasesResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
