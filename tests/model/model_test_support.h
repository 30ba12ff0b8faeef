#pragma once

#include "model/decode_error.h"
#include "model/format_error.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string>

namespace ModelTest {

using Json = nlohmann::ordered_json;

// What decoding a document gives: the model written back with toJson, or the
// failure's kind and text.
struct Outcome {
    enum Kind { Decoded, DecodeFailed, FormatFailed } kind;
    std::string text;

    bool operator==(const Outcome &) const = default;
};

inline void PrintTo(const Outcome &outcome, std::ostream *out)
{
    static const char *const kinds[] = {"Decoded", "DecodeFailed", "FormatFailed"};
    *out << kinds[outcome.kind] << "(" << outcome.text << ")";
}

inline Outcome decoded(std::string json) { return {Outcome::Decoded, std::move(json)}; }
inline Outcome typeError(std::string text) { return {Outcome::DecodeFailed, std::move(text)}; }
inline Outcome formatError(std::string text) { return {Outcome::FormatFailed, std::move(text)}; }

inline Outcome outcomeOf(const std::function<Json()> &decodeAndWrite)
{
    try {
        return decoded(decodeAndWrite().dump());
    } catch (const DecodeError &error) {
        return typeError(error.what());
    } catch (const FormatError &error) {
        return formatError(error.what());
    }
}

// Decodes `text` as the model M and writes it back.
template <typename M>
Outcome roundTrip(const std::string &text)
{
    const Json json = Json::parse(text);
    return outcomeOf([&] { return M::fromJson(json).toJson(); });
}

} // namespace ModelTest
