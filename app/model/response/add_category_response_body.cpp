/*
 * Decodes and encodes the category add answer through the shared envelope helpers for its meta and
 * data parts.
 */
#include "model/response/add_category_response_body.h"

#include "model/response/envelope.h"

using namespace JsonCodec;

AddCategoryResponseBody AddCategoryResponseBody::fromJson(const Json &json)
{
    return decodeEnvelope<AddCategoryResponseBody>(json);
}

Json AddCategoryResponseBody::toJson() const
{
    return encodeEnvelope(*this);
}
