/*
 * Reads and writes the category list body, whose single key doctor_id is paired with its member in
 * a table both directions use.
 */
#include "model/request/list_category_request_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto listCategoryRequestBodyFields = std::tuple{
    field("doctor_id", &ListCategoryRequestBody::doctor_id),
};

} // namespace

ListCategoryRequestBody ListCategoryRequestBody::fromJson(const Json &json)
{
    return decodeRecord<ListCategoryRequestBody>(json, listCategoryRequestBodyFields);
}

Json ListCategoryRequestBody::toJson() const
{
    return encodeRecord(*this, listCategoryRequestBodyFields);
}
