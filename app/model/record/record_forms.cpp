/*
 * Turns the patient form and the folder record form into add and edit requests. Both fill the
 * avatar through RecordAvatar, so a record without its own picture gets the service's address for
 * its name.
 */
#include "model/record/record_forms.h"

#include "model/record/record_avatar.h"

QString PatientForm::diseaseTitle() const
{
    return disease ? disease->title.value_or(QString()) : QString();
}

AddPatientsRequest PatientForm::addRequest(qint64 doctorId) const
{
    AddPatientsRequest request;
    request.doctor_id = doctorId;
    request.name_of_patient = name.text();
    request.phone_of_patient = phone;
    // With no disease chosen, the request carries no disease id.
    request.disease = disease ? disease->id : std::nullopt;
    request.date_of_registration = registrationDate;
    request.age = age;
    request.sex = sex;
    // Patients are always added under the doctor use case; folder records go under their own kind.
    request.useCase = useCaseName(UseCaseType::doctor);
    request.avatar_url = RecordAvatar::urlFor(avatarUrl, avatarService, name.text());
    // A new record's folder comes from its name and the doctor's id.
    request.folder_id = name.folderPath(doctorId);
    return request;
}

EditPatientsRequest PatientForm::editRequest(const ListPatientsResponseDatum &record) const
{
    EditPatientsRequest request;
    request.patient_id = record.id;
    request.name_of_patient = name.text();
    request.phone_of_patient = phone;
    request.disease = disease ? disease->id : std::nullopt;
    request.date_of_registration = registrationDate;
    request.age = age;
    request.sex = sex;
    request.avatar_url = RecordAvatar::urlFor(avatarUrl, avatarService, name.text());
    // An edit sends the folder the record already has, or an empty id when it has none, rather
    // than one built from the new name.
    request.folder_id = record.folder_id.value_or(QString());
    return request;
}

AddPatientsRequest FolderRecordForm::addRequest(qint64 doctorId) const
{
    AddPatientsRequest request;
    request.doctor_id = doctorId;
    request.name_of_patient = name.text();
    // The description travels in the request's phone field.
    request.phone_of_patient = description;
    request.date_of_registration = registrationDate;
    request.useCase = useCaseName(kind);
    request.avatar_url = RecordAvatar::urlFor(avatarUrl, avatarService, name.text());
    request.folder_id = name.folderPath(doctorId);
    return request;
}

EditPatientsRequest FolderRecordForm::editRequest(const ListPatientsResponseDatum &record, qint64 doctorId) const
{
    EditPatientsRequest request;
    request.patient_id = record.id;
    request.name_of_patient = name.text();
    request.phone_of_patient = description;
    request.date_of_registration = registrationDate;
    request.avatar_url = RecordAvatar::urlFor(avatarUrl, avatarService, name.text());
    // Unlike a patient edit, the folder is rebuilt from the edited name.
    request.folder_id = name.folderPath(doctorId);
    return request;
}
