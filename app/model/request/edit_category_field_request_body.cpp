/*
 * Reads and writes the category field edit body, which field to change and its new title; both
 * members are optional, so either may be written as null.
 */
#include "model/request/edit_category_field_request_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto editCategoryFieldRequestBodyFields = std::tuple{
    field("category_field_id", &EditCategoryFieldRequestBody::category_field_id),
    field("title", &EditCategoryFieldRequestBody::title),
};

} // namespace

EditCategoryFieldRequestBody EditCategoryFieldRequestBody::fromJson(const Json &json)
{
    return decodeRecord<EditCategoryFieldRequestBody>(json, editCategoryFieldRequestBodyFields);
}

Json EditCategoryFieldRequestBody::toJson() const
{
    return encodeRecord(*this, editCategoryFieldRequestBodyFields);
}
