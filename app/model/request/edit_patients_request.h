#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A changed record as the record dialogs write it: the add fields without
// doctor_id and useCase, with the record's patient_id. The optional keys are
// left out when they have no value.
struct EditPatientsRequest {
    std::optional<qint64> patient_id{};
    QString name_of_patient{};
    std::optional<QString> phone_of_patient{};
    std::optional<qint64> disease{};
    QString date_of_registration{};
    std::optional<qint64> age{};
    std::optional<QString> sex{};
    QString avatar_url{};
    QString folder_id{};
    std::optional<qint64> category_id{};
    std::optional<nlohmann::ordered_json> category_data{};

    static EditPatientsRequest fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
