/*
 * Reads and writes the category add body through one key table shared by fromJson and toJson, so
 * each JSON key maps to the same member in both directions.
 */
#include "model/request/add_category_request_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto addCategoryRequestBodyFields = std::tuple{
    field("doctor_id", &AddCategoryRequestBody::doctor_id),
    field("title", &AddCategoryRequestBody::title),
};

} // namespace

AddCategoryRequestBody AddCategoryRequestBody::fromJson(const Json &json)
{
    return decodeRecord<AddCategoryRequestBody>(json, addCategoryRequestBodyFields);
}

Json AddCategoryRequestBody::toJson() const
{
    return encodeRecord(*this, addCategoryRequestBodyFields);
}
