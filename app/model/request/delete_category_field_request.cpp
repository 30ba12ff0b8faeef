/*
 * Reads and writes the category field delete body through a one-key table; category_field_id is a
 * plain integer, so a body never given an id carries 0.
 */
#include "model/request/delete_category_field_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto deleteCategoryFieldRequestFields = std::tuple{
    field("category_field_id", &DeleteCategoryFieldRequest::category_field_id),
};

} // namespace

DeleteCategoryFieldRequest DeleteCategoryFieldRequest::fromJson(const Json &json)
{
    return decodeRecord<DeleteCategoryFieldRequest>(json, deleteCategoryFieldRequestFields);
}

Json DeleteCategoryFieldRequest::toJson() const
{
    return encodeRecord(*this, deleteCategoryFieldRequestFields);
}
