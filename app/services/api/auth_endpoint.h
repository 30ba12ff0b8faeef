#pragma once

#include "services/api/method.h"

#include <QString>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <optional>

// One request to the REST server, built fresh for every call.
struct AuthEndpoint {
    QString path{};         // absolute, under "/v1/doctor/"
    Method method = Method::post;
    QVariantMap headers{};  // extra request headers
    std::optional<nlohmann::ordered_json> body{}; // the request model's JSON

    // "AuthEndpoint{path: ..., method: Method.put, headers: {}, body: null}".
    // Header values and the body may hold secrets, so only their keys are
    // shown: "headers: {Accept}", "body: {doctor_id, title}".
    QString toString() const;
};
