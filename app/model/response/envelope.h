#pragma once

#include "model/json_record.h"
#include "model/response/meta.h"

#include <QStringList>

#include <optional>

// The REST envelope {"meta": ..., "data": ...} of the answers whose model
// requires both parts.
namespace JsonCodec {

// The payload of an answer that requires "data". A refusal (meta.success not
// true) often comes without one, and its meta must still reach the caller, so
// there a missing, null or ill-formed "data" only leaves the payload empty.
template <typename T>
std::optional<T> requiredPayload(const Json &envelope, const Meta &meta)
{
    if (meta.success == true)
        return requiredField<T>(envelope, "data");
    try {
        return optionalField<T>(envelope, "data");
    } catch (const JsonPathError &) {
        return std::nullopt;
    }
}

// A model with a required `meta` and a required `data`: `data` is either a
// std::optional (absent only in a refusal) or a list (empty in a refusal).
template <typename Response>
Response decodeEnvelope(const Json &json)
{
    const Json &object = requireObject(json);
    Response response{};
    response.meta = requiredField<Meta>(object, "meta");
    using Data = decltype(response.data);
    if constexpr (IsOptional<Data>::value)
        response.data = requiredPayload<typename Data::value_type>(object, response.meta);
    else
        response.data = requiredPayload<Data>(object, response.meta).value_or(Data{});
    return response;
}

// The list payload of an answer, read entry by entry: an entry that does not
// fit its model is left out and its failure's text ("data[1].updatedAt:
// required key is missing") goes to `unreadable`, so one bad entry does not
// cost the others. "data" itself follows requiredPayload's rules.
template <typename Element>
QList<Element> tolerantListPayload(const Json &envelope, const Meta &meta, QStringList &unreadable)
{
    const std::optional<Json> data = requiredPayload<Json>(envelope, meta);
    QList<Element> list;
    if (!data)
        return list;
    if (!data->is_array()) {
        if (meta.success == true)
            throw DecodeError(QStringLiteral("data"), QStringLiteral("expected an array"));
        return list;
    }
    list.reserve(qsizetype(data->size()));
    for (std::size_t i = 0; i < data->size(); ++i) {
        try {
            list.append(atPath("data", [&] { return atPath(i, [&] { return JsonValue<Element>::decode((*data)[i]); }); }));
        } catch (const JsonPathError &error) {
            unreadable.append(QString::fromUtf8(error.what()));
        }
    }
    return list;
}

// A model with a required `meta` and a list `data` read as tolerantListPayload
// reads it, with a `unreadable` list for the entries left out.
template <typename Response>
Response decodeTolerantListEnvelope(const Json &json)
{
    const Json &object = requireObject(json);
    Response response{};
    response.meta = requiredField<Meta>(object, "meta");
    using Element = typename decltype(response.data)::value_type;
    response.data = tolerantListPayload<Element>(object, response.meta, response.unreadable);
    return response;
}

// "meta" then "data", each as its model writes it (null when absent).
template <typename Response>
Json encodeEnvelope(const Response &response)
{
    Json object = Json::object();
    object["meta"] = encode(response.meta);
    object["data"] = encode(response.data);
    return object;
}

} // namespace JsonCodec
