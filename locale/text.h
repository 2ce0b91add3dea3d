#pragma once
// Comparisons of narrow texts, such as the language names the Steam client gives.
#include <cstddef>
#include <optional>
#include <string>

// Where part first occurs in text, ignoring case (the C library's lower case).
std::optional<std::size_t> ContainsNoCase(const std::string& text, const std::string& part);
bool EqualsNoCase(const std::string& a, const std::string& b);
