/*
 * Reads and writes the category edit body, pairing category_id and title with their members;
 * decoding and encoding use the same table, so the keys stay in step.
 */
#include "model/request/edit_category_request_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto editCategoryRequestBodyFields = std::tuple{
    field("category_id", &EditCategoryRequestBody::category_id),
    field("title", &EditCategoryRequestBody::title),
};

} // namespace

EditCategoryRequestBody EditCategoryRequestBody::fromJson(const Json &json)
{
    return decodeRecord<EditCategoryRequestBody>(json, editCategoryRequestBodyFields);
}

Json EditCategoryRequestBody::toJson() const
{
    return encodeRecord(*this, editCategoryRequestBodyFields);
}
