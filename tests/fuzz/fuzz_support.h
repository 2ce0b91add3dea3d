#pragma once
// What the fuzz targets share: a broken invariant prints what broke and aborts, which
// libFuzzer reports as a crash and saves the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

namespace fuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, what);
  std::abort();
}

// What the INI engine takes a file's bytes for.
enum class Encoding { Ansi, Utf8, Utf16 };

inline Encoding EncodingOf(const std::string& bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return Encoding::Utf8;
  if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) return Encoding::Utf16;
  return Encoding::Ansi;
}

// Files whose first rewrite changes what other keys read, as the platform's own engine
// does it (tests/platform pins it): a NUL (the rest of its line goes, blanks before it
// end the line and go at the next read, a line it cuts to nothing becomes a blank
// line), and an empty section header (left out, so its keys join the section before).
inline bool FirstRewriteMovesKeys(const std::string& bytes) {
  std::u16string text;
  if (EncodingOf(bytes) == Encoding::Utf16) {
    const bool little = bytes[0] == '\xFF';
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
      text += static_cast<char16_t>(little ? a | b << 8 : b | a << 8);
    }
  } else {  // UTF-8 is ASCII where it matters here
    const std::size_t from = EncodingOf(bytes) == Encoding::Utf8 ? 3 : 0;
    for (std::size_t i = from; i < bytes.size(); ++i)
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
  }
  if (text.find(u'\0') != std::u16string::npos) return true;
  auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x1A; };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", at);
    if (end == std::u16string::npos) end = text.size();
    std::size_t start = at;
    while (start < end && blank(text[start])) ++start;
    const std::size_t close = text.rfind(u']', end == 0 ? 0 : end - 1);
    if (start < end && text[start] == u'[' && close != std::u16string::npos && close > start &&
        close < end) {
      std::size_t i = start + 1;
      while (i < close && blank(text[i])) ++i;
      if (i == close) return true;
    }
    at = end + 1;
  }
  return false;
}

inline std::string Printable(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != L'\\') {
      out += static_cast<char>(c);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

inline std::string Printable(const std::string& bytes) {
  std::wstring wide;
  for (char c : bytes) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return Printable(wide);
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::fuzz::Broken(#condition, __FILE__, __LINE__))
