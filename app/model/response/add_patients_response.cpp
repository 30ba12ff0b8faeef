/*
 * Decodes and encodes the record add answer through the shared envelope helpers for its meta and
 * data parts.
 */
#include "model/response/add_patients_response.h"

#include "model/response/envelope.h"

using namespace JsonCodec;

AddPatientsResponse AddPatientsResponse::fromJson(const Json &json)
{
    return decodeEnvelope<AddPatientsResponse>(json);
}

Json AddPatientsResponse::toJson() const
{
    return encodeEnvelope(*this);
}
