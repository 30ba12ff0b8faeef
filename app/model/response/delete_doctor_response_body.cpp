/*
 * Reads and writes the account deletion answer with a table that holds only "meta", so whatever
 * the server puts under "data" is neither kept nor written back.
 */
#include "model/response/delete_doctor_response_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto deleteDoctorResponseBodyFields = std::tuple{
    field("meta", &DeleteDoctorResponseBody::meta),
};

} // namespace

DeleteDoctorResponseBody DeleteDoctorResponseBody::fromJson(const Json &json)
{
    return decodeRecord<DeleteDoctorResponseBody>(json, deleteDoctorResponseBodyFields);
}

Json DeleteDoctorResponseBody::toJson() const
{
    return encodeRecord(*this, deleteDoctorResponseBodyFields);
}
