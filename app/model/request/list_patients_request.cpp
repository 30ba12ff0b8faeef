#include "model/request/list_patients_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto fields = std::tuple{
    field("doctor_id", &ListPatientsRequest::doctor_id),
};

} // namespace

ListPatientsRequest ListPatientsRequest::fromJson(const Json &json)
{
    return decodeRecord<ListPatientsRequest>(json, fields);
}

Json ListPatientsRequest::toJson() const
{
    return encodeRecord(*this, fields);
}
