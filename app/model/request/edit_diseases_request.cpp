/*
 * Reads and writes the disease edit body, the disease_id to change and its new title, through one
 * key table used for both directions.
 */
#include "model/request/edit_diseases_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto editDiseasesRequestFields = std::tuple{
    field("disease_id", &EditDiseasesRequest::disease_id),
    field("title", &EditDiseasesRequest::title),
};

} // namespace

EditDiseasesRequest EditDiseasesRequest::fromJson(const Json &json)
{
    return decodeRecord<EditDiseasesRequest>(json, editDiseasesRequestFields);
}

Json EditDiseasesRequest::toJson() const
{
    return encodeRecord(*this, editDiseasesRequestFields);
}
