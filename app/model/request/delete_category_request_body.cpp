/*
 * Reads and writes the category delete body through a table holding only category_id, a plain
 * integer that starts at 0 and so always has a value to write.
 */
#include "model/request/delete_category_request_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto deleteCategoryRequestBodyFields = std::tuple{
    field("category_id", &DeleteCategoryRequestBody::category_id),
};

} // namespace

DeleteCategoryRequestBody DeleteCategoryRequestBody::fromJson(const Json &json)
{
    return decodeRecord<DeleteCategoryRequestBody>(json, deleteCategoryRequestBodyFields);
}

Json DeleteCategoryRequestBody::toJson() const
{
    return encodeRecord(*this, deleteCategoryRequestBodyFields);
}
