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

// What the INI engine takes a file's bytes for: only the UTF-16 little-endian mark makes
// a Unicode file.
enum class Encoding { Ansi, Utf16 };

inline Encoding EncodingOf(const std::string& bytes) {
  return bytes.rfind("\xFF\xFE", 0) == 0 ? Encoding::Utf16 : Encoding::Ansi;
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
