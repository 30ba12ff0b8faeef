/*
 * Converts a CategoryData to and from JSON through one key-to-member table, so decoding and
 * encoding always use the same five keys; a new member needs one more field entry.
 */
#include "model/response/category_data.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto categoryDataFields = std::tuple{
    field("id", &CategoryData::id),
    field("doctor_id", &CategoryData::doctor_id),
    field("title", &CategoryData::title),
    field("createdAt", &CategoryData::createdAt),
    field("updatedAt", &CategoryData::updatedAt),
};

} // namespace

CategoryData CategoryData::fromJson(const Json &json)
{
    return decodeRecord<CategoryData>(json, categoryDataFields);
}

Json CategoryData::toJson() const
{
    return encodeRecord(*this, categoryDataFields);
}
