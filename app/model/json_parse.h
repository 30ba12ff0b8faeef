#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <string_view>

// How a text was parsed: whole, or split into its bulk array's elements.
enum class JsonParseRoute { whole, split };

// Parses JSON text to the value nlohmann::ordered_json::parse(text, nullptr,
// false) gives: a discarded value for text that is not JSON. In large text
// whose bulk is one array (a list answer's records, the offline records
// file), the array's elements are parsed on worker threads side by side;
// `route`, when given, tells which way was taken.
nlohmann::ordered_json parseJson(std::string_view text, JsonParseRoute *route = nullptr);

inline nlohmann::ordered_json parseJson(const QByteArray &text, JsonParseRoute *route = nullptr)
{
    return parseJson(std::string_view(text.constData(), std::size_t(text.size())), route);
}

// Frees a value that holds a long array (a list answer's records) on a worker
// thread, so that its many small blocks are not freed on the caller's time;
// any other value is freed at once.
void releaseInBackground(nlohmann::ordered_json &&value);
