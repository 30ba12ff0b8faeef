/*
 * Reads and writes the desktop login body, whose only key id_token carries the identity token;
 * without a token the key is written as null.
 */
#include "model/request/windows_login_request_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto windowsLoginRequestBodyFields = std::tuple{
    field("id_token", &WindowsLoginRequestBody::id_token),
};

} // namespace

WindowsLoginRequestBody WindowsLoginRequestBody::fromJson(const Json &json)
{
    return decodeRecord<WindowsLoginRequestBody>(json, windowsLoginRequestBodyFields);
}

Json WindowsLoginRequestBody::toJson() const
{
    return encodeRecord(*this, windowsLoginRequestBodyFields);
}
