/*
 * Reads and writes the disease the server returns after an add, through one key table that
 * decoding and encoding share.
 */
#include "model/response/add_diseases_response_data.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

// updatedAt and createdAt map to QDateTime members, so their conversion rests on the shared codec,
// while the other three keys map to optionals.
constexpr auto addDiseasesResponseDataFields = std::tuple{
    field("id", &AddDiseasesResponseData::id),
    field("doctor_id", &AddDiseasesResponseData::doctor_id),
    field("title", &AddDiseasesResponseData::title),
    field("updatedAt", &AddDiseasesResponseData::updatedAt),
    field("createdAt", &AddDiseasesResponseData::createdAt),
};

} // namespace

AddDiseasesResponseData AddDiseasesResponseData::fromJson(const Json &json)
{
    return decodeRecord<AddDiseasesResponseData>(json, addDiseasesResponseDataFields);
}

Json AddDiseasesResponseData::toJson() const
{
    return encodeRecord(*this, addDiseasesResponseDataFields);
}
