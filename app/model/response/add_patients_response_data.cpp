/*
 * Reads and writes the record the server returns after an add, through one key table that both
 * fromJson and toJson walk, so each key name is kept in one place.
 */
#include "model/response/add_patients_response_data.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

// Unlike the add request, this table uses field for every key, and it adds the server-side id,
// unique_id_of_patient and the two timestamps; disease holds the disease's id, not its title.
constexpr auto addPatientsResponseDataFields = std::tuple{
    field("id", &AddPatientsResponseData::id),
    field("doctor_id", &AddPatientsResponseData::doctor_id),
    field("name_of_patient", &AddPatientsResponseData::name_of_patient),
    field("phone_of_patient", &AddPatientsResponseData::phone_of_patient),
    field("unique_id_of_patient", &AddPatientsResponseData::unique_id_of_patient),
    field("disease", &AddPatientsResponseData::disease),
    field("date_of_registration", &AddPatientsResponseData::date_of_registration),
    field("age", &AddPatientsResponseData::age),
    field("sex", &AddPatientsResponseData::sex),
    field("avatar_url", &AddPatientsResponseData::avatar_url),
    field("updatedAt", &AddPatientsResponseData::updatedAt),
    field("createdAt", &AddPatientsResponseData::createdAt),
    field("folder_id", &AddPatientsResponseData::folder_id),
};

} // namespace

AddPatientsResponseData AddPatientsResponseData::fromJson(const Json &json)
{
    return decodeRecord<AddPatientsResponseData>(json, addPatientsResponseDataFields);
}

Json AddPatientsResponseData::toJson() const
{
    return encodeRecord(*this, addPatientsResponseDataFields);
}
