#pragma once

#include <string>

// Small text helpers of the fake servers' raw HTTP parsing.
namespace headerText {

std::string lower(std::string text);
// Without the spaces and tabs at either end.
std::string trimmed(const std::string &text);

} // namespace headerText
