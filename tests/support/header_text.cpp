/*
 * Lower-cases and trims header text for the fake servers' raw HTTP parsing.
 */
#include "support/header_text.h"

#include <algorithm>
#include <cctype>

namespace headerText {

std::string lower(std::string text)
{
    // The unsigned char parameter keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace headerText
