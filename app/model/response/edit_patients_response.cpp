/*
 * Decodes the record edit answer with decodeEnvelope: meta is required, and the id list is
 * required only when meta.success is true.
 */
#include "model/response/edit_patients_response.h"

#include "model/response/envelope.h"

using namespace JsonCodec;

EditPatientsResponse EditPatientsResponse::fromJson(const Json &json)
{
    return decodeEnvelope<EditPatientsResponse>(json);
}

Json EditPatientsResponse::toJson() const
{
    return encodeEnvelope(*this);
}
