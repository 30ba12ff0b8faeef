/*
 * Pairs a Meta with an optional raw JSON data through one two-key table used in both directions,
 * so data needs no model of its own.
 */
#include "model/response/null_response_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto nullResponseBodyFields = std::tuple{
    field("meta", &NullResponseBody::meta),
    field("data", &NullResponseBody::data),
};

} // namespace

NullResponseBody NullResponseBody::fromJson(const Json &json)
{
    return decodeRecord<NullResponseBody>(json, nullResponseBodyFields);
}

Json NullResponseBody::toJson() const
{
    return encodeRecord(*this, nullResponseBodyFields);
}
