/*
 * Converts a changed record's request to and from JSON; the table matches the add table except
 * that it has no doctor_id or useCase key and starts with patient_id.
 */
#include "model/request/edit_patients_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

// patient_id is omittable here, so an edit built without a record id is written without that key
// rather than with null; the other omittable keys behave as in the add table.
constexpr auto editPatientsRequestFields = std::tuple{
    omittable("patient_id", &EditPatientsRequest::patient_id),
    field("name_of_patient", &EditPatientsRequest::name_of_patient),
    omittable("phone_of_patient", &EditPatientsRequest::phone_of_patient),
    omittable("disease", &EditPatientsRequest::disease),
    field("date_of_registration", &EditPatientsRequest::date_of_registration),
    omittable("age", &EditPatientsRequest::age),
    omittable("sex", &EditPatientsRequest::sex),
    field("avatar_url", &EditPatientsRequest::avatar_url),
    field("folder_id", &EditPatientsRequest::folder_id),
    omittable("category_id", &EditPatientsRequest::category_id),
    omittable("category_data", &EditPatientsRequest::category_data),
};

} // namespace

EditPatientsRequest EditPatientsRequest::fromJson(const Json &json)
{
    return decodeRecord<EditPatientsRequest>(json, editPatientsRequestFields);
}

Json EditPatientsRequest::toJson() const
{
    return encodeRecord(*this, editPatientsRequestFields);
}
