/*
 * Reads and writes the disease delete body with a one-entry key table pairing disease_id with its
 * member, shared by decoding and encoding.
 */
#include "model/request/delete_diseases_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto deleteDiseasesRequestFields = std::tuple{
    field("disease_id", &DeleteDiseasesRequest::disease_id),
};

} // namespace

DeleteDiseasesRequest DeleteDiseasesRequest::fromJson(const Json &json)
{
    return decodeRecord<DeleteDiseasesRequest>(json, deleteDiseasesRequestFields);
}

Json DeleteDiseasesRequest::toJson() const
{
    return encodeRecord(*this, deleteDiseasesRequestFields);
}
