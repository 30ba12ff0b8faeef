/*
 * Decodes the category field list leniently: each entry that does not fit goes to unreadable,
 * which encodeEnvelope never writes back.
 */
#include "model/response/list_category_field_response.h"

#include "model/response/envelope.h"

using namespace JsonCodec;

ListCategoryFieldResponse ListCategoryFieldResponse::fromJson(const Json &json)
{
    return decodeTolerantListEnvelope<ListCategoryFieldResponse>(json);
}

Json ListCategoryFieldResponse::toJson() const
{
    return encodeEnvelope(*this);
}
