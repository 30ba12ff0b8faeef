/*
 * Reads and writes the disease delete answer through a plain two-key table; it goes through
 * decodeRecord rather than decodeEnvelope, so requiredPayload's refusal rules do not apply here.
 */
#include "model/response/delete_diseases_response.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto deleteDiseasesResponseFields = std::tuple{
    field("meta", &DeleteDiseasesResponse::meta),
    field("data", &DeleteDiseasesResponse::data),
};

} // namespace

DeleteDiseasesResponse DeleteDiseasesResponse::fromJson(const Json &json)
{
    return decodeRecord<DeleteDiseasesResponse>(json, deleteDiseasesResponseFields);
}

Json DeleteDiseasesResponse::toJson() const
{
    return encodeRecord(*this, deleteDiseasesResponseFields);
}
