/*
 * Decodes the disease edit answer with decodeEnvelope: meta is required, and the id list is
 * required only when meta.success is true.
 */
#include "model/response/edit_diseases_response.h"

#include "model/response/envelope.h"

using namespace JsonCodec;

EditDiseasesResponse EditDiseasesResponse::fromJson(const Json &json)
{
    return decodeEnvelope<EditDiseasesResponse>(json);
}

Json EditDiseasesResponse::toJson() const
{
    return encodeEnvelope(*this);
}
