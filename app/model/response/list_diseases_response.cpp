/*
 * Decodes the disease list through decodeEnvelope rather than the tolerant reader the category
 * lists use; a refusal gives an empty list.
 */
#include "model/response/list_diseases_response.h"

#include "model/response/envelope.h"

using namespace JsonCodec;

ListDiseasesResponse ListDiseasesResponse::fromJson(const Json &json)
{
    return decodeEnvelope<ListDiseasesResponse>(json);
}

Json ListDiseasesResponse::toJson() const
{
    return encodeEnvelope(*this);
}
