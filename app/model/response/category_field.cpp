/*
 * Converts a CategoryField to and from JSON through one table that fromJson and toJson share, so
 * the keys read and the keys written stay the same; category_id links the field to its category.
 */
#include "model/response/category_field.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto categoryFieldFields = std::tuple{
    field("id", &CategoryField::id),
    field("category_id", &CategoryField::category_id),
    field("title", &CategoryField::title),
    field("updatedAt", &CategoryField::updatedAt),
    field("createdAt", &CategoryField::createdAt),
};

} // namespace

CategoryField CategoryField::fromJson(const Json &json)
{
    return decodeRecord<CategoryField>(json, categoryFieldFields);
}

Json CategoryField::toJson() const
{
    return encodeRecord(*this, categoryFieldFields);
}
