/*
 * Converts a Disease through one shared key table. Disease::operator== compares ids only, so two
 * decoded diseases that differ just in title or time count as equal.
 */
#include "model/response/disease.h"

#include "model/json_record.h"

using namespace JsonCodec;

namespace {

constexpr auto diseaseFields = std::tuple{
    field("id", &Disease::id),
    field("doctor_id", &Disease::doctor_id),
    field("title", &Disease::title),
    field("createdAt", &Disease::createdAt),
    field("updatedAt", &Disease::updatedAt),
};

} // namespace

Disease Disease::fromJson(const Json &json)
{
    return decodeRecord<Disease>(json, diseaseFields);
}

Json Disease::toJson() const
{
    return encodeRecord(*this, diseaseFields);
}
