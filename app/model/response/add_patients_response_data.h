/*
 * Holds the record from the add answer: the server's ids, the patient details and the folder id;
 * every member is optional except the two timestamps.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The record as the server created it; disease is the disease's id.
struct AddPatientsResponseData {
    std::optional<qint64> id{};
    std::optional<qint64> doctor_id{};
    std::optional<QString> name_of_patient{};
    std::optional<QString> phone_of_patient{};
    std::optional<QString> unique_id_of_patient{};
    std::optional<qint64> disease{};
    std::optional<QString> date_of_registration{};
    std::optional<qint64> age{};
    std::optional<QString> sex{};
    std::optional<QString> avatar_url{};
    // An unset timestamp is a default QDateTime, which is invalid, rather than an empty optional,
    // so check isValid() before using it.
    QDateTime updatedAt{};
    QDateTime createdAt{};
    std::optional<QString> folder_id{};

    static AddPatientsResponseData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
