/*
 * Converts the desktop login answer with a two-key table. toJson strips token and password from
 * the encoded data, because SignUpResponseData::toJson itself writes both.
 */
#include "model/response/sign_up_response.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto signUpResponseFields = std::tuple{
    field("meta", &SignUpResponse::meta),
    field("data", &SignUpResponse::data),
};

} // namespace

SignUpResponse SignUpResponse::fromJson(const Json &json)
{
    return decodeRecord<SignUpResponse>(json, signUpResponseFields);
}

Json SignUpResponse::toJson() const
{
    Json object = encodeRecord(*this, signUpResponseFields);
    // Only when data exists: erasing a key from a null value throws.
    if (data) {
        object["data"].erase("token");
        object["data"].erase("password");
    }
    return object;
}
