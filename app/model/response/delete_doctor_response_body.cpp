#include "model/response/delete_doctor_response_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto fields = std::tuple{
    field("meta", &DeleteDoctorResponseBody::meta),
};

} // namespace

DeleteDoctorResponseBody DeleteDoctorResponseBody::fromJson(const Json &json)
{
    return decodeRecord<DeleteDoctorResponseBody>(json, fields);
}

Json DeleteDoctorResponseBody::toJson() const
{
    return encodeRecord(*this, fields);
}
