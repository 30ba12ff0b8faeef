/*
 * Reads and writes the category field list body, which names only the category; decoding and
 * encoding share the one-entry key table.
 */
#include "model/request/list_category_field_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto listCategoryFieldRequestFields = std::tuple{
    field("category_id", &ListCategoryFieldRequest::category_id),
};

} // namespace

ListCategoryFieldRequest ListCategoryFieldRequest::fromJson(const Json &json)
{
    return decodeRecord<ListCategoryFieldRequest>(json, listCategoryFieldRequestFields);
}

Json ListCategoryFieldRequest::toJson() const
{
    return encodeRecord(*this, listCategoryFieldRequestFields);
}
