#pragma once

#include "model/response/disease.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A record (patient, event, research entry or spreadsheet) as the server
// returns it and as "patients_data.json" keeps it. name_of_patient is the
// record's name whatever its kind; folder_id is its storage folder path;
// category_data is kept as received.
struct ListPatientsResponseDatum {
    std::optional<qint64> id{};
    std::optional<QString> name_of_patient{};
    std::optional<QString> phone_of_patient{};
    std::optional<QString> unique_id_of_patient{};
    std::optional<Disease> disease{};
    std::optional<QString> date_of_registration{};
    std::optional<qint64> age{};
    std::optional<QString> sex{};
    std::optional<QString> avatar_url{};
    std::optional<QString> folder_id{};
    std::optional<qint64> category_id{};
    std::optional<nlohmann::ordered_json> category_data{};
    std::optional<QString> useCase{};

    static ListPatientsResponseDatum fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
