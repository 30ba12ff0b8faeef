/*
 * Converts one record to and from JSON through a single thirteen-entry key table used in both
 * directions, so a record read from the server and the same record written back use identical
 * keys.
 */
#include "model/response/list_patients_response_datum.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

// disease is read as a nested Disease object and category_data as raw JSON. The key spellings are
// mixed (useCase next to snake_case names) and must match the server exactly.
constexpr auto listPatientsResponseDatumFields = std::tuple{
    field("id", &ListPatientsResponseDatum::id),
    field("name_of_patient", &ListPatientsResponseDatum::name_of_patient),
    field("phone_of_patient", &ListPatientsResponseDatum::phone_of_patient),
    field("unique_id_of_patient", &ListPatientsResponseDatum::unique_id_of_patient),
    field("disease", &ListPatientsResponseDatum::disease),
    field("date_of_registration", &ListPatientsResponseDatum::date_of_registration),
    field("age", &ListPatientsResponseDatum::age),
    field("sex", &ListPatientsResponseDatum::sex),
    field("avatar_url", &ListPatientsResponseDatum::avatar_url),
    field("useCase", &ListPatientsResponseDatum::useCase),
    field("folder_id", &ListPatientsResponseDatum::folder_id),
    field("category_id", &ListPatientsResponseDatum::category_id),
    field("category_data", &ListPatientsResponseDatum::category_data),
};

} // namespace

ListPatientsResponseDatum ListPatientsResponseDatum::fromJson(const Json &json)
{
    return decodeRecord<ListPatientsResponseDatum>(json, listPatientsResponseDatumFields);
}

Json ListPatientsResponseDatum::toJson() const
{
    return encodeRecord(*this, listPatientsResponseDatumFields);
}
