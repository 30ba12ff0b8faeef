#pragma once

#include "model/record/record_name.h"
#include "model/request/add_patients_request.h"
#include "model/request/edit_patients_request.h"
#include "model/response/list_patients_response_datum.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// What the spreadsheet dialog holds when it is saved: the title and the
// column-name fields as typed.
struct SpreadsheetForm {
    RecordName name{QString()};
    QStringList columnFields;
    QString registrationDate;
    QString avatarService;

    // One entry {"id": position, "text": trimmed name} per field that is
    // not blank; blank fields keep their positions, so ids can have gaps.
    static nlohmann::ordered_json columnList(const QStringList &fields);
    // The fields an edit starts with: the "text" of every entry of a stored
    // column list that has one; one empty field when none has.
    static QStringList fieldsOf(const std::optional<nlohmann::ordered_json> &categoryData);
    // Some field holds a name.
    static bool hasColumnName(const QStringList &fields);

    AddPatientsRequest addRequest(qint64 doctorId) const;
    // The folder id is built from the new name.
    EditPatientsRequest editRequest(const ListPatientsResponseDatum &record, qint64 doctorId) const;
};
