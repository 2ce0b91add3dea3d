// The stand-in's INI engine on arbitrary file bytes, then reads and writes of names and
// values the input chooses. Checks, for every write whose names and value the file's
// encoding can hold and whose text makes one line:
// - the written key reads back as the value (blanks at its ends and one pair of
//   surrounding quotes gone, cut at a NUL);
// - every other key of the file, and every other key written before, keeps its value;
// - writing the same value again succeeds, and once more leaves the file's bytes as
//   they are (the first repeat may still drop blanks that the first write kept);
// - writing another value, then the first again, twice, comes back to the same bytes.
// For every read: the file's bytes do not change, and a cut read stays inside its buffer
// and returns the length it copied.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/host/control.h"
#include "platform/ini.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::wstring kPath = L"C:\\Fuzz\\test.ini";

using fuzz::Encoding;
using fuzz::EncodingOf;

// Bytes from 0x80 up stand for characters of every kind the engine treats apart: in and
// out of the ANSI code page, a no-break space (no blank), a lone surrogate.
constexpr wchar_t kWide[8] = {0x00E9, 0x20AC, 0x4E2D, 0x00A0, 0x0152, 0x00FF, 0xD83D, 0xFFFD};

std::wstring Widen(const std::string& bytes) {
  std::wstring out;
  for (char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    out += byte < 0x80 ? static_cast<wchar_t>(byte) : kWide[byte & 7];
  }
  return out;
}

bool Holds(Encoding encoding, wchar_t c) {
  switch (encoding) {
    case Encoding::Ansi: return c < 0x80 || (c >= 0xA0 && c <= 0xFF) || c == 0x20AC || c == 0x0152;
    case Encoding::Utf16: return true;
  }
  return false;
}

bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A; }

std::wstring CutAtNul(const std::wstring& text) { return text.substr(0, text.find(L'\0')); }

std::wstring Trim(std::wstring text) {
  std::size_t start = 0, stop = text.size();
  while (start < stop && IsBlank(text[start])) ++start;
  while (stop > start && IsBlank(text[stop - 1])) --stop;
  return text.substr(start, stop - start);
}

// The name a call means: up to a NUL, without blanks at its ends, ASCII letters folded.
std::wstring Meant(const std::wstring& name) {
  std::wstring out = Trim(CutAtNul(name));
  for (auto& c : out)
    if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
  return out;
}

// Names and a value that make one line of the file, in characters the file can hold.
bool Clean(Encoding encoding, const std::wstring& section, const std::wstring& key,
           const std::wstring& value) {
  auto holds = [&](const std::wstring& text, const wchar_t* refused) {
    return std::all_of(text.begin(), text.end(), [&](wchar_t c) {
      return Holds(encoding, c) && c != L'\r' && c != L'\n' && !std::wcschr(refused, c);
    });
  };
  const std::wstring keyMeant = Trim(CutAtNul(key));
  return holds(CutAtNul(section), L"") && holds(CutAtNul(key), L"=") &&
         holds(CutAtNul(value), L"") && (keyMeant.empty() || keyMeant[0] != L'[');
}

// What a read of the written value gives back.
std::wstring ReadBackOf(const std::wstring& value) {
  std::wstring text = Trim(CutAtNul(value));
  if (text.size() >= 2 && (text[0] == L'"' || text[0] == L'\'') && text.back() == text[0])
    text = text.substr(1, text.size() - 2);
  return text;
}

std::string Bytes() { return host::ReadFile(kPath).value_or(std::string("\x01missing")); }

std::wstring Read(const std::wstring& section, const std::wstring& key) {
  std::vector<wchar_t> buffer(1024);
  const std::uint32_t copied = platform::IniReadString(section, key, L"\x01none", buffer.data(),
                                                       static_cast<std::uint32_t>(buffer.size()), kPath);
  FUZZ_CHECK(copied < buffer.size() && buffer[copied] == L'\0');
  return std::wstring(buffer.data(), copied);
}

// Section and key names that the file's lines seem to hold, as the probes of "every
// other key"; a wrong guess only makes a probe that finds nothing.
void GuessNames(const std::string& bytes, std::vector<std::wstring>& sections,
                std::vector<std::wstring>& keys) {
  std::size_t at = 0;
  while (at < bytes.size() && (sections.size() < 6 || keys.size() < 6)) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    std::wstring line;
    for (std::size_t i = at; i < end; ++i) line += static_cast<unsigned char>(bytes[i]);
    at = end + 1;
    line = Trim(line);
    if (line.empty()) continue;
    if (line[0] == L'[' && line.find(L']') != std::wstring::npos) {
      if (sections.size() < 6) sections.push_back(line.substr(1, line.rfind(L']') - 1));
    } else if (keys.size() < 6) {
      keys.push_back(line.substr(0, line.find(L'=')));
    }
  }
}

struct Probe {
  std::wstring section, key, value;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host::Reset();
  host::MakeFolders(L"C:\\Fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string file = input.ConsumeRandomLengthString(2048);
  host::WriteFile(kPath, file);
  const Encoding encoding = EncodingOf(file);

  std::vector<std::wstring> sections{L""}, keys;
  GuessNames(file, sections, keys);
  auto name = [&](std::vector<std::wstring>& pool) {
    if (!pool.empty() && input.ConsumeBool())
      return pool[input.ConsumeIntegralInRange<std::size_t>(0, pool.size() - 1)];
    std::wstring made = Widen(input.ConsumeRandomLengthString(24));
    if (pool.size() < 10) pool.push_back(made);
    return made;
  };
  auto probes = [&] {
    std::vector<Probe> all;
    for (const auto& s : sections)
      for (const auto& k : keys) all.push_back({s, k, Read(s, k)});
    return all;
  };

  for (int step = 0; step < 12 && input.remaining_bytes() > 0; ++step) {
    const int kind = input.ConsumeIntegralInRange(0, 3);
    const std::wstring section = name(sections), key = name(keys);
    if (kind == 0) {  // a full read and a cut one
      const std::string before = Bytes();
      const std::wstring full = Read(section, key);
      const auto chars = input.ConsumeIntegralInRange<std::uint32_t>(1, 8);
      std::vector<wchar_t> buffer(chars);
      const std::uint32_t copied =
          platform::IniReadString(section, key, L"", buffer.data(), chars, kPath);
      FUZZ_CHECK(copied < chars && buffer[copied] == L'\0');
      FUZZ_CHECK(std::wcslen(buffer.data()) == copied);
      FUZZ_CHECK(full.find(L'\0') == std::wstring::npos);
      platform::IniReadInt(section, key, 7, kPath);
      FUZZ_CHECK(Bytes() == before);
      continue;
    }
    const std::wstring value = Widen(input.ConsumeRandomLengthString(40));
    if (!Clean(encoding, section, key, value)) {  // only no crash, and a result
      FUZZ_CHECK(platform::IniWriteString(section, key, value, kPath) == 1);
      // Its line ends may have made any line, a byte-order mark's bytes first among them.
      if (EncodingOf(Bytes()) != encoding) return 0;
      continue;
    }
    const std::vector<Probe> before = probes();
    const std::string bytesBefore = Bytes();
    FUZZ_CHECK(platform::IniWriteString(section, key, value, kPath) == 1);
    // An 8-bit file whose first line, once its blanks are gone, begins like a
    // byte-order mark reads back as another encoding: the platform's own engine does
    // the same, and the game's files always begin with a section.
    if (EncodingOf(Bytes()) != encoding) return 0;
    const std::wstring wanted = ReadBackOf(value);
    if (Read(section, key) != wanted) {
      std::fprintf(stderr, "[%s] %s wrote \"%s\", reads \"%s\"\n", fuzz::Printable(section).c_str(),
                   fuzz::Printable(key).c_str(), fuzz::Printable(wanted).c_str(),
                   fuzz::Printable(Read(section, key)).c_str());
      std::fprintf(stderr, "file: %s\n", fuzz::Printable(Bytes()).c_str());
      FUZZ_CHECK(!"the written key reads back");
    }
    for (const Probe& probe : before) {
      if (Meant(probe.section) == Meant(section) && Meant(probe.key) == Meant(key)) continue;
      const std::wstring now = Read(probe.section, probe.key);
      if (now != probe.value) {
        std::fprintf(stderr, "writing [%s] %s changed [%s] %s from \"%s\" to \"%s\"\n",
                     fuzz::Printable(section).c_str(), fuzz::Printable(key).c_str(),
                     fuzz::Printable(probe.section).c_str(), fuzz::Printable(probe.key).c_str(),
                     fuzz::Printable(probe.value).c_str(), fuzz::Printable(now).c_str());
        std::fprintf(stderr, "file before: %s\nfile after: %s\n", fuzz::Printable(bytesBefore).c_str(),
                     fuzz::Printable(Bytes()).c_str());
        FUZZ_CHECK(!"other keys keep their values");
      }
    }
    // A new name, and the value, keep their trailing blanks until the next rewrite, so
    // the first repeat may still change bytes; the second may not.
    FUZZ_CHECK(platform::IniWriteString(section, key, value, kPath) == 1);
    FUZZ_CHECK(Read(section, key) == wanted);
    const std::string written = Bytes();
    FUZZ_CHECK(platform::IniWriteString(section, key, value, kPath) == 1);
    FUZZ_CHECK(Bytes() == written);
    if (kind == 3) {
      const std::wstring other = CutAtNul(value) + L"x";
      std::string rounds[2];
      for (auto& round : rounds) {
        FUZZ_CHECK(platform::IniWriteString(section, key, other, kPath) == 1);
        FUZZ_CHECK(platform::IniWriteString(section, key, value, kPath) == 1);
        round = Bytes();
      }
      FUZZ_CHECK(rounds[0] == rounds[1]);
    }
  }
  return 0;
}
