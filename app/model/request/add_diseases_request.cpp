/*
 * Reads and writes the disease add body with one table pairing the doctor_id and title keys with
 * their members, used for both decoding and encoding.
 */
#include "model/request/add_diseases_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto addDiseasesRequestFields = std::tuple{
    field("doctor_id", &AddDiseasesRequest::doctor_id),
    field("title", &AddDiseasesRequest::title),
};

} // namespace

AddDiseasesRequest AddDiseasesRequest::fromJson(const Json &json)
{
    return decodeRecord<AddDiseasesRequest>(json, addDiseasesRequestFields);
}

Json AddDiseasesRequest::toJson() const
{
    return encodeRecord(*this, addDiseasesRequestFields);
}
