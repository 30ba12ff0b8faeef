/*
 * Converts a new record's request to and from JSON through one key table that both directions
 * share, so a key renamed here changes both what is written and what is read.
 */
#include "model/request/add_patients_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

// The omittable entries mark the keys left out when their member has no value; an empty phone text
// or an empty category list still counts as a value and is written.
constexpr auto addPatientsRequestFields = std::tuple{
    field("doctor_id", &AddPatientsRequest::doctor_id),
    field("name_of_patient", &AddPatientsRequest::name_of_patient),
    omittable("phone_of_patient", &AddPatientsRequest::phone_of_patient),
    omittable("disease", &AddPatientsRequest::disease),
    field("date_of_registration", &AddPatientsRequest::date_of_registration),
    omittable("age", &AddPatientsRequest::age),
    omittable("sex", &AddPatientsRequest::sex),
    field("useCase", &AddPatientsRequest::useCase),
    field("avatar_url", &AddPatientsRequest::avatar_url),
    field("folder_id", &AddPatientsRequest::folder_id),
    omittable("category_id", &AddPatientsRequest::category_id),
    omittable("category_data", &AddPatientsRequest::category_data),
};

} // namespace

AddPatientsRequest AddPatientsRequest::fromJson(const Json &json)
{
    return decodeRecord<AddPatientsRequest>(json, addPatientsRequestFields);
}

Json AddPatientsRequest::toJson() const
{
    return encodeRecord(*this, addPatientsRequestFields);
}
