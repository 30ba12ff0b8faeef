#pragma once

#include "model/response/list_patients_response_datum.h"
#include "model/response/meta.h"

#include <QList>

#include <nlohmann/json.hpp>

#include <optional>

using ListPatientsResponseMeta = Meta;

// Answer of the record list calls. Both parts are optional; a missing or null
// "data" gives an empty list.
struct ListPatientsResponse {
    std::optional<ListPatientsResponseMeta> meta{};
    QList<ListPatientsResponseDatum> data{};

    static ListPatientsResponse fromJson(const nlohmann::ordered_json &json);
    // An absent meta is written as null.
    nlohmann::ordered_json toJson() const;
};
