#pragma once
// What the fuzz targets share: a broken invariant prints what broke and aborts, which
// libFuzzer reports as a crash and saves the input; the stand-in starts fresh for every
// input; names and values of INI files, read as the platform reads them.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "platform/host/control.h"
#include "platform/ini.h"

namespace fuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, what);
  std::abort();
}

// Every input starts from the stand-in as a Reset leaves it, with its files in memory.
// The Reset comes at the end of an input, so that nothing one input leaves (the INI
// engine's last parse, the files) is still held when the next begins: libFuzzer counts
// memory held past an input as a possible leak and runs it again to look.
inline void UseFreshStandIn() {
  host::UseFilesInMemory(true);
  host::Reset();
}
struct FreshStandInAfter {
  ~FreshStandInAfter() { host::Reset(); }
};

// Input bytes as text: a byte below 0x80 is that character, one from 0x80 up one of the
// eight characters a target wants tried.
inline std::wstring TextFrom(const std::string& bytes, const wchar_t (&high)[8]) {
  std::wstring out;
  for (char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    out += byte < 0x80 ? static_cast<wchar_t>(byte) : high[byte & 7];
  }
  return out;
}

// What the INI engine takes a file's bytes for: only the UTF-16 little-endian mark makes
// a Unicode file.
enum class Encoding { Ansi, Utf16 };

inline Encoding EncodingOf(const std::string& bytes) {
  return bytes.rfind("\xFF\xFE", 0) == 0 ? Encoding::Utf16 : Encoding::Ansi;
}

// 8-bit text in the ANSI code page of the game's files, 1252.
inline std::wstring FromCodePage1252(const std::string& bytes) {
  static constexpr std::array<wchar_t, 32> kHigh = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::wstring text;
  for (char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    text += byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<wchar_t>(byte);
  }
  return text;
}

// The text of INI bytes: UTF-16 after its mark, else code page 1252 (a UTF-8 mark's
// bytes are then three characters of the first line). For picking the names a file holds.
inline std::wstring DecodeIni(const std::string& bytes) {
  if (EncodingOf(bytes) == Encoding::Ansi) return FromCodePage1252(bytes);
  std::wstring text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                 static_cast<unsigned char>(bytes[i + 1]) << 8);
  return text;
}

inline bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A; }

inline std::wstring CutAtNul(const std::wstring& text) { return text.substr(0, text.find(L'\0')); }

inline std::wstring Trim(std::wstring text) {
  std::size_t start = 0, stop = text.size();
  while (start < stop && IsBlank(text[start])) ++start;
  while (stop > start && IsBlank(text[stop - 1])) --stop;
  return text.substr(start, stop - start);
}

// The name a call means: up to a NUL, without blanks at its ends, ASCII letters folded.
inline std::wstring Meant(const std::wstring& name) {
  std::wstring out = Trim(CutAtNul(name));
  for (auto& c : out)
    if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
  return out;
}

// Section and key names that a file's lines seem to hold, and each key with the section
// whose header comes before it, as the probes of "every other key": a header's text
// between its brackets, a line's text before its '='. (Keys before the first header are
// in no section; the empty name is that of a "[]" header.) A wrong guess only makes a
// probe that finds nothing.
struct IniNames {
  std::vector<std::wstring> sections{L""};
  std::vector<std::wstring> keys;
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
};

inline IniNames GuessIniNames(const std::string& bytes, std::size_t most) {
  IniNames names;
  const std::wstring text = DecodeIni(bytes);
  const std::wstring_view all = text;
  std::wstring_view section;
  bool headed = false;
  for (std::size_t at = 0; at < all.size() && names.pairs.size() < 2 * most;) {
    std::size_t end = all.find_first_of(L"\r\n", at);
    if (end == std::wstring_view::npos) end = all.size();
    std::wstring_view line = all.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    if (line.empty()) continue;
    if (line[0] == L'[' && line.find(L']') != std::wstring_view::npos) {
      section = line.substr(1, line.rfind(L']') - 1);
      headed = true;
      if (names.sections.size() < most) names.sections.emplace_back(section);
    } else {
      const std::wstring_view key = line.substr(0, line.find(L'='));
      if (names.keys.size() < most) names.keys.emplace_back(key);
      if (headed) names.pairs.emplace_back(section, key);
    }
  }
  return names;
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

// A file's bytes, or a text no file of a target holds when it is missing.
inline std::string Bytes(const std::wstring& path) {
  return host::ReadFile(path).value_or(std::string("\x01missing"));
}

inline std::wstring IniRead(const std::wstring& path, const std::wstring& section,
                            const std::wstring& key) {
  static wchar_t buffer[1024];  // made once: the targets read thousands of keys a second
  const std::uint32_t copied =
      platform::IniReadString(section, key, L"\x01none", buffer, 1024, path);
  if (copied >= 1024 || buffer[copied] != L'\0') Broken("a read stays in its buffer", __FILE__, __LINE__);
  return std::wstring(buffer, copied);
}

// A key as a check saw it.
struct Probe {
  std::wstring section, key, value;
};

// What each key the names pair with a section reads, less those `skip` is true for.
template <typename Skip>
std::vector<Probe> ReadEvery(const std::wstring& path, const IniNames& names, Skip skip) {
  std::vector<Probe> probes;
  for (const auto& [section, key] : names.pairs)
    if (!skip(section, key)) probes.push_back({section, key, IniRead(path, section, key)});
  return probes;
}

// Every probe reads as it did, or the invariant `what` is broken.
inline void CheckEvery(const char* what, const std::vector<Probe>& probes, const std::wstring& path) {
  for (const Probe& probe : probes) {
    const std::wstring now = IniRead(path, probe.section, probe.key);
    if (now == probe.value) continue;
    std::fprintf(stderr, "[%s] %s went from \"%s\" to \"%s\"\nfile: %s\n",
                 Printable(probe.section).c_str(), Printable(probe.key).c_str(),
                 Printable(probe.value).c_str(), Printable(now).c_str(),
                 Printable(host::ReadFile(path).value_or("")).c_str());
    Broken(what, __FILE__, __LINE__);
  }
}

}  // namespace fuzz

// Every target's first step: the stand-in's files in memory, and the stand-in fresh.
// (Each target is one source file, so this is defined once in each program.)
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseFreshStandIn();
  return 0;
}

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::fuzz::Broken(#condition, __FILE__, __LINE__))
