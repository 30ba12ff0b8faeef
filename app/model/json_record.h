#pragma once

#include "model/json_codec.h"

#include <iterator>
#include <optional>
#include <tuple>
#include <type_traits>

// A model described by a table of its JSON keys, in the order toJson writes
// them: a std::optional member is an optional key, any other member a
// required one. Model members carry default initializers, so designated
// initializers may leave any of them out.
namespace JsonCodec {

enum class WhenAbsent {
    WriteNull,
    LeaveOut,
};

template <typename Record, typename Member>
struct RecordField {
    const char *key;
    Member Record::*member;
    WhenAbsent whenAbsent;
};

// A key written as null when its value is absent.
template <typename Record, typename Member>
constexpr RecordField<Record, Member> field(const char *key, Member Record::*member)
{
    return {key, member, WhenAbsent::WriteNull};
}

// A key left out of the JSON when its value is absent.
template <typename Record, typename Member>
constexpr RecordField<Record, Member> omittable(const char *key, Member Record::*member)
{
    return {key, member, WhenAbsent::LeaveOut};
}

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Finds the keys of one object starting where the last one was found: a
// record's keys mostly come in the order of its table, so each is found at
// the first look.
class KeyCursor {
public:
    explicit KeyCursor(const Json &object)
        : m_object(object)
        , m_next(object.begin())
    {
    }

    // The value at `key`, or null when the object has none.
    const Json *find(const char *key)
    {
        for (auto it = m_next; it != m_object.end(); ++it) {
            if (it.key() == key)
                return take(it);
        }
        for (auto it = m_object.begin(); it != m_next; ++it) {
            if (it.key() == key)
                return take(it);
        }
        return nullptr;
    }

private:
    const Json *take(Json::const_iterator it)
    {
        m_next = std::next(it);
        return &*it;
    }

    const Json &m_object;
    Json::const_iterator m_next;
};

template <typename Record, typename Member>
void readField(KeyCursor &keys, Record &record, const RecordField<Record, Member> &field)
{
    if constexpr (IsOptional<Member>::value)
        record.*field.member = optionalValue<typename Member::value_type>(keys.find(field.key), field.key);
    else
        record.*field.member = requiredValue<Member>(keys.find(field.key), field.key);
}

template <typename Record, typename Member>
void writeField(Json &object, const Record &record, const RecordField<Record, Member> &field)
{
    const Member &value = record.*field.member;
    if constexpr (IsOptional<Member>::value) {
        if (!value && field.whenAbsent == WhenAbsent::LeaveOut)
            return;
    }
    object[field.key] = encode(value);
}

template <typename Record, typename... Fields>
Record decodeRecord(const Json &json, const std::tuple<Fields...> &fields)
{
    KeyCursor keys(requireObject(json));
    Record record{};
    std::apply([&](const auto &...each) { (readField(keys, record, each), ...); }, fields);
    return record;
}

template <typename Record, typename... Fields>
Json encodeRecord(const Record &record, const std::tuple<Fields...> &fields)
{
    Json object = Json::object();
    std::apply([&](const auto &...each) { (writeField(object, record, each), ...); }, fields);
    return object;
}

} // namespace JsonCodec
