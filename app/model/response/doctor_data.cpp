/*
 * Converts the signed-up doctor through one key table used in both directions. The table includes
 * "token", so DoctorData::toJson writes the bearer token, and
 * RegisterDoctorDesktopResponse::toJson is the step that strips it.
 */
#include "model/response/doctor_data.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto doctorDataFields = std::tuple{
    field("id", &DoctorData::id),
    field("username", &DoctorData::username),
    field("guid", &DoctorData::guid),
    field("name", &DoctorData::name),
    field("google_drive", &DoctorData::google_drive),
    field("storage_type", &DoctorData::storage_type),
    field("uid", &DoctorData::uid),
    field("token", &DoctorData::token),
};

} // namespace

DoctorData DoctorData::fromJson(const Json &json)
{
    return decodeRecord<DoctorData>(json, doctorDataFields);
}

Json DoctorData::toJson() const
{
    return encodeRecord(*this, doctorDataFields);
}
