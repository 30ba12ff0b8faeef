/*
 * Reads and writes the record list body; its one key doctor_id is written as null when no doctor
 * id is set.
 */
#include "model/request/list_patients_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto listPatientsRequestFields = std::tuple{
    field("doctor_id", &ListPatientsRequest::doctor_id),
};

} // namespace

ListPatientsRequest ListPatientsRequest::fromJson(const Json &json)
{
    return decodeRecord<ListPatientsRequest>(json, listPatientsRequestFields);
}

Json ListPatientsRequest::toJson() const
{
    return encodeRecord(*this, listPatientsRequestFields);
}
