#pragma once

#include "model/decode_error.h"
#include "model/format_error.h"
#include "utils/parallel_chunks.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <concepts>
#include <exception>
#include <optional>
#include <vector>

// The JSON rules of the REST interface, shared by every model: an integer is
// a number without fraction that fits 64 bits, a time is an ISO-8601 text,
// an optional key that is absent or null gives no value, and a value of the
// wrong type or a missing required key fails the whole document with a
// DecodeError that names the key's path.
namespace JsonCodec {

using Json = nlohmann::ordered_json;

// The value itself when it is an object; a DecodeError otherwise.
const Json &requireObject(const Json &value);

// An ISO-8601 date-time; a time with an offset becomes UTC. FormatError when
// the text is not one.
QDateTime parseTime(const QString &text);
// ISO-8601 with milliseconds; UTC (and any offset time) ends in "Z", a local
// time carries no zone.
QString formatTime(const QDateTime &time);

// A path segment's text: a key, or an index written as "[3]".
inline QString segmentText(const char *key)
{
    return QString::fromLatin1(key);
}
inline QString segmentText(std::size_t index)
{
    return QStringLiteral("[%1]").arg(index);
}

// Runs `decode` and locates any failure it raises under `segment` (a key or
// an index), whose text is made only for a failure.
template <typename Segment, typename Decode>
auto atPath(const Segment &segment, Decode &&decode) -> decltype(decode())
{
    try {
        return decode();
    } catch (const DecodeError &error) {
        throw error.under(segmentText(segment));
    } catch (const FormatError &error) {
        throw error.under(segmentText(segment));
    }
}

// How one C++ type travels as JSON: decode (throws on a wrong type) and encode.
template <typename T>
struct JsonValue;

template <>
struct JsonValue<qint64> {
    static qint64 decode(const Json &value);
    static Json encode(qint64 value);
};

template <>
struct JsonValue<bool> {
    static bool decode(const Json &value);
    static Json encode(bool value);
};

template <>
struct JsonValue<QString> {
    static QString decode(const Json &value);
    static Json encode(const QString &value);
};

// An invalid time is written as null.
template <>
struct JsonValue<QDateTime> {
    static QDateTime decode(const Json &value);
    static Json encode(const QDateTime &value);
};

// A value kept as received.
template <>
struct JsonValue<Json> {
    static Json decode(const Json &value) { return value; }
    static Json encode(const Json &value) { return value; }
};

template <typename T>
concept JsonModel = requires(const Json &json, const T &model) {
    { T::fromJson(json) } -> std::same_as<T>;
    { model.toJson() } -> std::same_as<Json>;
};

template <JsonModel T>
struct JsonValue<T> {
    static T decode(const Json &value) { return T::fromJson(value); }
    static Json encode(const T &value) { return value.toJson(); }
};

// From this length on (a list answer's records) a list's elements are
// decoded on the worker threads side by side, in chunks of this size.
inline constexpr std::size_t parallelDecodeFrom = 256;
inline constexpr std::size_t parallelDecodeChunk = 128;

template <typename T>
struct JsonValue<QList<T>> {
    static QList<T> decode(const Json &value)
    {
        if (!value.is_array())
            throw DecodeError(QString(), QStringLiteral("expected an array"));
        const auto element = [&value](std::size_t i) { return atPath(i, [&] { return JsonValue<T>::decode(value[i]); }); };
        QList<T> list;
        list.reserve(qsizetype(value.size()));
        if (value.size() < parallelDecodeFrom) {
            for (std::size_t i = 0; i < value.size(); ++i)
                list.append(element(i));
            return list;
        }
        std::vector<std::optional<T>> decoded(value.size());
        std::vector<std::exception_ptr> failures(value.size());
        forEachChunk(value.size(), parallelDecodeChunk, [&](std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i) {
                try {
                    decoded[i].emplace(element(i));
                } catch (...) {
                    failures[i] = std::current_exception();
                    break;
                }
            }
        });
        // Each chunk stops at its first failure, so the first in order is
        // the one a decode in order meets.
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (failures[i])
                std::rethrow_exception(failures[i]);
            list.append(std::move(*decoded[i]));
        }
        return list;
    }
    static Json encode(const QList<T> &list)
    {
        Json array = Json::array();
        for (const T &element : list)
            array.push_back(JsonValue<T>::encode(element));
        return array;
    }
};

// The value of `key`, found or not (null), as optional: none when absent or
// null.
template <typename T>
std::optional<T> optionalValue(const Json *value, const char *key)
{
    if (!value || value->is_null())
        return std::nullopt;
    return atPath(key, [&] { return JsonValue<T>::decode(*value); });
}

// The value of `key`, found or not (null), as required: a DecodeError when
// absent or null.
template <typename T>
T requiredValue(const Json *value, const char *key)
{
    if (!value)
        throw DecodeError(QString::fromLatin1(key), QStringLiteral("required key is missing"));
    if (value->is_null())
        throw DecodeError(QString::fromLatin1(key), QStringLiteral("required value is null"));
    return atPath(key, [&] { return JsonValue<T>::decode(*value); });
}

// The value at `key` of `object`, or null when it has none.
inline const Json *valueAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The value at `key` of `object`; none when the key is absent or null.
template <typename T>
std::optional<T> optionalField(const Json &object, const char *key)
{
    return optionalValue<T>(valueAt(object, key), key);
}

// The value at `key` of `object`; a DecodeError when the key is absent or null.
template <typename T>
T requiredField(const Json &object, const char *key)
{
    return requiredValue<T>(valueAt(object, key), key);
}

template <typename T>
Json encode(const T &value)
{
    return JsonValue<T>::encode(value);
}

// Null when there is no value.
template <typename T>
Json encode(const std::optional<T> &value)
{
    return value ? JsonValue<T>::encode(*value) : Json();
}

} // namespace JsonCodec
