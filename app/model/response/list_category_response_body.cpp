/*
 * Decodes the category list leniently: entries that do not fit are collected in unreadable, and
 * encodeEnvelope leaves them out.
 */
#include "model/response/list_category_response_body.h"

#include "model/response/envelope.h"

using namespace JsonCodec;

ListCategoryResponseBody ListCategoryResponseBody::fromJson(const Json &json)
{
    return decodeTolerantListEnvelope<ListCategoryResponseBody>(json);
}

Json ListCategoryResponseBody::toJson() const
{
    return encodeEnvelope(*this);
}
