/*
 * Reads and writes the desktop sign-up body, pairing id_token and name with their members in one
 * table; a missing token or name is written as null.
 */
#include "model/request/register_doctor_desktop_request.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto registerDoctorDesktopRequestFields = std::tuple{
    field("id_token", &RegisterDoctorDesktopRequest::id_token),
    field("name", &RegisterDoctorDesktopRequest::name),
};

} // namespace

RegisterDoctorDesktopRequest RegisterDoctorDesktopRequest::fromJson(const Json &json)
{
    return decodeRecord<RegisterDoctorDesktopRequest>(json, registerDoctorDesktopRequestFields);
}

Json RegisterDoctorDesktopRequest::toJson() const
{
    return encodeRecord(*this, registerDoctorDesktopRequestFields);
}
