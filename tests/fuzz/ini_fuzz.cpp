// The stand-in's INI engine on arbitrary file bytes, then reads and writes of names and
// values the input chooses, the names often those the decoded file holds. Checks, for
// every write whose names and value the file's encoding can hold and whose text makes
// one line:
// - the written key reads back as the value (blanks at its ends and one pair of
//   surrounding quotes gone, cut at a NUL), or, when it held the value already up to a
//   NUL of its line, as before, with the blanks before that NUL;
// - every other key of the file, and every other key written before, keeps its value;
// - writing the same value again succeeds, and once more leaves the file's bytes as
//   they are (the first repeat may still drop blanks that the first write kept);
// - writing another value, then the first again, twice, comes back to the same bytes;
// - a number written in decimal or with 0x, with blanks or a sign before it and text
//   after it, reads back as that number.
// For every read: the file's bytes do not change; a cut read stays inside its buffer,
// returns the length it copied and gives the start of the whole value; the integer read
// gives its default exactly when the value reads as nothing, and depends on nothing else.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/host/control.h"
#include "platform/ini.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::wstring kPath = L"C:\\Fuzz\\test.ini";

using fuzz::CutAtNul;
using fuzz::Encoding;
using fuzz::EncodingOf;
using fuzz::Meant;
using fuzz::Trim;

// Bytes from 0x80 up stand for characters of every kind the engine treats apart: in and
// out of the ANSI code page, a no-break space (no blank), a lone surrogate.
constexpr wchar_t kWide[8] = {0x00E9, 0x20AC, 0x4E2D, 0x00A0, 0x0152, 0x00FF, 0xD83D, 0xFFFD};

std::wstring Widen(const std::string& bytes) { return fuzz::TextFrom(bytes, kWide); }

bool Holds(Encoding encoding, wchar_t c) {
  switch (encoding) {
    case Encoding::Ansi: return c < 0x80 || (c >= 0xA0 && c <= 0xFF) || c == 0x20AC || c == 0x0152;
    case Encoding::Utf16: return true;
  }
  return false;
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

std::string Bytes() { return fuzz::Bytes(kPath); }

std::wstring Read(const std::wstring& section, const std::wstring& key) {
  return fuzz::IniRead(kPath, section, key);
}

// A cut read of `chars` characters: the start of the whole value. Only a value whose
// closing quote has no room may come one character shorter than the room.
void CheckCutRead(const std::wstring& section, const std::wstring& key, const std::wstring& whole,
                  std::uint32_t chars) {
  std::vector<wchar_t> buffer(chars + 1, L'#');
  const std::uint32_t copied =
      platform::IniReadString(section, key, L"", buffer.data(), chars, kPath);
  FUZZ_CHECK(copied < chars && buffer[copied] == L'\0' && buffer[chars] == L'#');
  FUZZ_CHECK(std::wcslen(buffer.data()) == copied);
  const std::wstring cut(buffer.data(), copied);
  FUZZ_CHECK(whole.compare(0, cut.size(), cut) == 0);
  const std::size_t room = std::min<std::size_t>(chars - 1, whole.size());
  FUZZ_CHECK(cut.size() == room || (chars - 1 == whole.size() && cut.size() + 1 == room));
}

// The integer read on two defaults: each default only when the value reads as nothing
// in the integer's own 30 characters, else the same number for both.
std::uint32_t CheckIntRead(const std::wstring& section, const std::wstring& key) {
  wchar_t buffer[30];
  const bool nothing = platform::IniReadString(section, key, L"", buffer, 30, kPath) == 0;
  const std::uint32_t a = platform::IniReadInt(section, key, 7, kPath);
  const std::uint32_t b = platform::IniReadInt(section, key, -9, kPath);
  if (nothing) {
    FUZZ_CHECK(a == 7 && b == static_cast<std::uint32_t>(-9));
  } else {
    FUZZ_CHECK(a == b);
  }
  return a;
}

// A number as a player or the game may leave it: blanks first, a sign, decimal or 0x
// digits, then text that is no digit of its base, all of it in quotes or not.
struct Number {
  std::wstring text;
  std::uint32_t value;
};

Number MakeNumber(FuzzedDataProvider& input) {
  const auto n = input.ConsumeIntegral<std::uint32_t>();
  const bool hex = input.ConsumeBool(), negative = input.ConsumeBool(), quoted = input.ConsumeBool();
  std::wstring text(input.ConsumeIntegralInRange(0, 3), input.ConsumeBool() ? L' ' : L'\t');
  if (negative) text += L'-';
  wchar_t digits[16];
  std::swprintf(digits, 16, hex ? L"0x%x" : L"%u", n);
  text += digits;
  text += hex ? L" g;" : L";x12";
  if (quoted) text = L'"' + text + L'"';
  return {text, negative ? 0u - n : n};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FreshStandInAfter fresh;
  FuzzedDataProvider input(data, size);
  const std::string file = input.ConsumeRandomLengthString(2048);
  host::WriteFile(kPath, file);
  const Encoding encoding = EncodingOf(file);

  fuzz::IniNames names = fuzz::GuessIniNames(file, 6);
  auto name = [&](std::vector<std::wstring>& pool) {
    if (!pool.empty() && input.ConsumeBool())
      return pool[input.ConsumeIntegralInRange<std::size_t>(0, pool.size() - 1)];
    std::wstring made = Widen(input.ConsumeRandomLengthString(24));
    if (pool.size() < 10) pool.push_back(made);
    return made;
  };

  for (int step = 0; step < 12 && input.remaining_bytes() > 0; ++step) {
    const int kind = input.ConsumeIntegralInRange(0, 4);
    const std::wstring section = name(names.sections), key = name(names.keys);
    if (kind == 0) {  // a full read, a cut one and the integer read
      const std::string before = Bytes();
      const std::wstring full = Read(section, key);
      FUZZ_CHECK(full.find(L'\0') == std::wstring::npos);
      if (full != L"\x01none") {
        const auto room = static_cast<std::uint32_t>(std::min<std::size_t>(full.size() + 2, 1000));
        CheckCutRead(section, key, full, input.ConsumeIntegralInRange<std::uint32_t>(1, room));
      }
      CheckIntRead(section, key);
      FUZZ_CHECK(Bytes() == before);
      continue;
    }
    const Number number = kind == 4 ? MakeNumber(input) : Number{};
    const std::wstring value = kind == 4 ? number.text : Widen(input.ConsumeRandomLengthString(40));
    if (!Clean(encoding, section, key, value)) {  // only no crash, and a result
      FUZZ_CHECK(platform::IniWriteString(section, key, value, kPath) == 1);
      // Its line ends may have made any line, a byte-order mark's bytes first among them.
      if (EncodingOf(Bytes()) != encoding) return 0;
      continue;
    }
    // Every other key, to see that it keeps its value.
    const std::vector<fuzz::Probe> before =
        fuzz::ReadEvery(kPath, names, [&](const std::wstring& s, const std::wstring& k) {
          return Meant(s) == Meant(section) && Meant(k) == Meant(key);
        });
    const std::string bytesBefore = Bytes();
    const std::wstring readBefore = Read(section, key);
    FUZZ_CHECK(platform::IniWriteString(section, key, value, kPath) == 1);
    // An 8-bit file whose first line, once its blanks are gone, begins like a
    // byte-order mark reads back as another encoding: the platform's own engine does
    // the same, and the game's files always begin with a section.
    if (EncodingOf(Bytes()) != encoding) return 0;
    std::wstring wanted = ReadBackOf(value);
    // A key that holds the value already, up to a NUL, keeps its line: blanks before
    // the NUL are then no line's end and still read.
    if (Read(section, key) == readBefore && Trim(readBefore) == wanted && Bytes() == bytesBefore)
      wanted = readBefore;
    if (Read(section, key) != wanted) {
      std::fprintf(stderr, "[%s] %s wrote \"%s\", reads \"%s\"\n", fuzz::Printable(section).c_str(),
                   fuzz::Printable(key).c_str(), fuzz::Printable(wanted).c_str(),
                   fuzz::Printable(Read(section, key)).c_str());
      std::fprintf(stderr, "file: %s\n", fuzz::Printable(Bytes()).c_str());
      FUZZ_CHECK(!"the written key reads back");
    }
    if (kind == 4 && CheckIntRead(section, key) != number.value) {
      std::fprintf(stderr, "wrote \"%s\", reads %u, meant %u\n", fuzz::Printable(value).c_str(),
                   CheckIntRead(section, key), number.value);
      FUZZ_CHECK(!"a number reads back");
    }
    fuzz::CheckEvery("other keys keep their values", before, kPath);
    // A key written is one of the others for the writes after it.
    if (names.pairs.size() < 24) names.pairs.push_back({section, key});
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
