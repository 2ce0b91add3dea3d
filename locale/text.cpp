/*
 * Compares narrow texts byte by byte without regard to case.
 */
#include "locale/text.h"

#include <cctype>

namespace {
bool SameLetter(char a, char b) {
  // The casts keep bytes above 0x7F from reaching tolower as negative values, which it does not
  // accept.
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}
}  // namespace

std::optional<std::size_t> ContainsNoCase(const std::string& text, const std::string& part) {
  // An empty part is found at 0; a longer part than text ends the loop at once.
  for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
    std::size_t i = 0;
    while (i < part.size() && SameLetter(text[start + i], part[i])) ++i;
    if (i == part.size()) return start;
  }
  return std::nullopt;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameLetter(a[i], b[i])) return false;
  return true;
}
