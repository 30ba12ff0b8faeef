#include "model/request/list_category_request_body.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto fields = std::tuple{
    field("doctor_id", &ListCategoryRequestBody::doctor_id),
};

} // namespace

ListCategoryRequestBody ListCategoryRequestBody::fromJson(const Json &json)
{
    return decodeRecord<ListCategoryRequestBody>(json, fields);
}

Json ListCategoryRequestBody::toJson() const
{
    return encodeRecord(*this, fields);
}
