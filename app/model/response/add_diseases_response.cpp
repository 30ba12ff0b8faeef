/*
 * Decodes and encodes the disease add answer with the shared envelope helpers for its meta and
 * data parts.
 */
#include "model/response/add_diseases_response.h"

#include "model/response/envelope.h"

using namespace JsonCodec;

AddDiseasesResponse AddDiseasesResponse::fromJson(const Json &json)
{
    return decodeEnvelope<AddDiseasesResponse>(json);
}

Json AddDiseasesResponse::toJson() const
{
    return encodeEnvelope(*this);
}
