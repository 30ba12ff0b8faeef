/*
 * Converts the signed-in doctor through one eight-key table used in both directions. guid and
 * google_drive are kept as raw JSON, so the server may send either one in any shape.
 */
#include "model/response/sign_up_response_data.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

// password and token are in this table, so this record's own toJson writes both secrets; only
// SignUpResponse::toJson removes them.
constexpr auto signUpResponseDataFields = std::tuple{
    field("id", &SignUpResponseData::id),
    field("username", &SignUpResponseData::username),
    field("password", &SignUpResponseData::password),
    field("name", &SignUpResponseData::name),
    field("storage_type", &SignUpResponseData::storage_type),
    field("guid", &SignUpResponseData::guid),
    field("google_drive", &SignUpResponseData::google_drive),
    field("token", &SignUpResponseData::token),
};

} // namespace

SignUpResponseData SignUpResponseData::fromJson(const Json &json)
{
    return decodeRecord<SignUpResponseData>(json, signUpResponseDataFields);
}

Json SignUpResponseData::toJson() const
{
    return encodeRecord(*this, signUpResponseDataFields);
}
