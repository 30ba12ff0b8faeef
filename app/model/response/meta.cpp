/*
 * Converts the outcome part of every answer with one three-key table. All three members are
 * optional, which is why callers compare success with true instead of testing it.
 */
#include "model/response/meta.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto metaFields = std::tuple{
    field("code", &Meta::code),
    field("success", &Meta::success),
    field("message", &Meta::message),
};

} // namespace

Meta Meta::fromJson(const Json &json)
{
    return decodeRecord<Meta>(json, metaFields);
}

Json Meta::toJson() const
{
    return encodeRecord(*this, metaFields);
}
