/*
 * Reads and writes the body that asks for one category's records; doctor_id and category_id are
 * both optional, so a body lacking either still encodes, with that key null.
 */
#include "model/request/get_patients_list_of_category_request_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto getPatientsListOfCategoryRequestBodyFields = std::tuple{
    field("doctor_id", &GetPatientsListOfCategoryRequestBody::doctor_id),
    field("category_id", &GetPatientsListOfCategoryRequestBody::category_id),
};

} // namespace

GetPatientsListOfCategoryRequestBody GetPatientsListOfCategoryRequestBody::fromJson(const Json &json)
{
    return decodeRecord<GetPatientsListOfCategoryRequestBody>(json, getPatientsListOfCategoryRequestBodyFields);
}

Json GetPatientsListOfCategoryRequestBody::toJson() const
{
    return encodeRecord(*this, getPatientsListOfCategoryRequestBodyFields);
}
