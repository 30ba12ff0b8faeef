/*
 * Reads and writes the disease list body, a single doctor_id key paired with its member in one
 * table used for decoding and encoding.
 */
#include "model/request/list_diseases_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto listDiseasesRequestFields = std::tuple{
    field("doctor_id", &ListDiseasesRequest::doctor_id),
};

} // namespace

ListDiseasesRequest ListDiseasesRequest::fromJson(const Json &json)
{
    return decodeRecord<ListDiseasesRequest>(json, listDiseasesRequestFields);
}

Json ListDiseasesRequest::toJson() const
{
    return encodeRecord(*this, listDiseasesRequestFields);
}
