/*
 * Reads and writes the record delete answer through a plain two-key table; it goes through
 * decodeRecord rather than decodeEnvelope, so requiredPayload's refusal rules do not apply here.
 */
#include "model/response/delete_patients_response.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto deletePatientsResponseFields = std::tuple{
    field("meta", &DeletePatientsResponse::meta),
    field("data", &DeletePatientsResponse::data),
};

} // namespace

DeletePatientsResponse DeletePatientsResponse::fromJson(const Json &json)
{
    return decodeRecord<DeletePatientsResponse>(json, deletePatientsResponseFields);
}

Json DeletePatientsResponse::toJson() const
{
    return encodeRecord(*this, deletePatientsResponseFields);
}
