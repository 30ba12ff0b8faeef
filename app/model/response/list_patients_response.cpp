/*
 * Decodes the record list by hand rather than through decodeEnvelope, because here both meta and
 * data are optional and a missing meta must not fail the answer.
 */
#include "model/response/list_patients_response.h"

#include "model/response/envelope.h"

using namespace JsonCodec;

ListPatientsResponse ListPatientsResponse::fromJson(const Json &json)
{
    const Json &object = requireObject(json);
    ListPatientsResponse response;
    response.meta = optionalField<Meta>(object, "meta");
    // value_or turns an absent data into an empty list.
    response.data = optionalField<QList<ListPatientsResponseDatum>>(object, "data").value_or(
        QList<ListPatientsResponseDatum>());
    return response;
}

Json ListPatientsResponse::toJson() const
{
    return encodeEnvelope(*this);
}
