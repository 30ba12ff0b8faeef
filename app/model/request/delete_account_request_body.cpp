/*
 * Reads and writes the account deletion body, whose one key confirm_delete maps to an optional
 * bool; without a value the key is written as null.
 */
#include "model/request/delete_account_request_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto deleteAccountRequestBodyFields = std::tuple{
    field("confirm_delete", &DeleteAccountRequestBody::confirm_delete),
};

} // namespace

DeleteAccountRequestBody DeleteAccountRequestBody::fromJson(const Json &json)
{
    return decodeRecord<DeleteAccountRequestBody>(json, deleteAccountRequestBodyFields);
}

Json DeleteAccountRequestBody::toJson() const
{
    return encodeRecord(*this, deleteAccountRequestBodyFields);
}
