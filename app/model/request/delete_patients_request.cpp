/*
 * Reads and writes the record delete body, whose only key patient_id names the record; decoding
 * and encoding share the one key table.
 */
#include "model/request/delete_patients_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto deletePatientsRequestFields = std::tuple{
    field("patient_id", &DeletePatientsRequest::patient_id),
};

} // namespace

DeletePatientsRequest DeletePatientsRequest::fromJson(const Json &json)
{
    return decodeRecord<DeletePatientsRequest>(json, deletePatientsRequestFields);
}

Json DeletePatientsRequest::toJson() const
{
    return encodeRecord(*this, deletePatientsRequestFields);
}
