/*
 * Converts the desktop sign-up answer through a two-key table. toJson then removes the bearer
 * token from the encoded data.
 */
#include "model/response/register_doctor_desktop_response.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto registerDoctorDesktopResponseFields = std::tuple{
    field("meta", &RegisterDoctorDesktopResponse::meta),
    field("data", &RegisterDoctorDesktopResponse::data),
};

} // namespace

RegisterDoctorDesktopResponse RegisterDoctorDesktopResponse::fromJson(const Json &json)
{
    return decodeRecord<RegisterDoctorDesktopResponse>(json, registerDoctorDesktopResponseFields);
}

Json RegisterDoctorDesktopResponse::toJson() const
{
    Json object = encodeRecord(*this, registerDoctorDesktopResponseFields);
    // The check is needed because object["data"] is null when data is absent, and erasing a key
    // from a non-object throws in nlohmann::json.
    if (data)
        object["data"].erase("token");
    return object;
}
