#pragma once

#include "model/record/record_name.h"
#include "model/request/add_patients_request.h"
#include "model/request/edit_patients_request.h"
#include "model/response/disease.h"
#include "model/response/list_patients_response_datum.h"
#include "model/use_case_type.h"

#include <QString>

#include <optional>

// What the patient form holds when it is saved; the fields have passed
// their checks.
struct PatientForm {
    RecordName name{QString()};
    QString phone;
    std::optional<Disease> disease;
    QString registrationDate;
    int age = 0;
    QString sex;
    QString avatarUrl; // empty: none chosen
    QString avatarService;

    // The disease's title as the folder's data keeps it; empty without one.
    QString diseaseTitle() const;
    AddPatientsRequest addRequest(qint64 doctorId) const;
    // The record keeps its folder, whatever its new name.
    EditPatientsRequest editRequest(const ListPatientsResponseDatum &record) const;
};

// What the event and research forms hold when they are saved.
struct FolderRecordForm {
    UseCaseType kind = UseCaseType::personalPhotos;
    RecordName name{QString()};
    // The event's description; research records have none.
    std::optional<QString> description;
    QString registrationDate;
    QString avatarUrl;
    QString avatarService;

    AddPatientsRequest addRequest(qint64 doctorId) const;
    // The folder id is built from the new name.
    EditPatientsRequest editRequest(const ListPatientsResponseDatum &record, qint64 doctorId) const;
};
