#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A new record as the record dialogs write it. The optional keys are left
// out when they have no value; an empty text or list counts as a value.
struct AddPatientsRequest {
    qint64 doctor_id = 0;
    QString name_of_patient{};
    std::optional<QString> phone_of_patient{};
    std::optional<qint64> disease{};
    QString date_of_registration{};
    std::optional<qint64> age{};
    std::optional<QString> sex{};
    QString avatar_url{};
    QString folder_id{};
    std::optional<qint64> category_id{};
    QString useCase{};
    std::optional<nlohmann::ordered_json> category_data{};

    static AddPatientsRequest fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
