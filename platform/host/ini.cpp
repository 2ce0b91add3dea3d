// The stand-in's INI engine, on the files of its store. It keeps nothing but the parse
// of the last bytes read: every call reads the whole file, and a write that changes a
// value writes the whole file back, the way the platform does it (tests/platform holds
// it to that):
// the rewritten file has CR LF line ends, no blank lines and no blanks around lines,
// names and values; lines it does not understand keep the rest of their text, and a
// line with a NUL keeps all of it, though names and values end at the NUL for lookups
// and reads. Only a UTF-16 little-endian byte-order mark makes a file Unicode; any
// other file, with a UTF-8 mark or not, is 8-bit text.
#include "platform/ini.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/host/file_store.h"
#include "platform/host/state.h"

namespace {
using host::detail::EntryKind;
using host::detail::Files;

enum class Encoding { Ansi, Utf16Le };

// Names and values are spans of the decoded text; names and values that a write adds
// are appended to it, so a parse allocates little.
struct Span {
  std::size_t at = 0, length = 0;
};

struct Key {
  Span name;
  bool hasValue = false;  // a line without '=' is a key without a value
  Span value;
};

struct Section {
  Span name;
  bool header = false;  // what precedes the first header has none; "[]" has one
  std::vector<Key> keys;
};

struct Profile {
  Encoding encoding = Encoding::Ansi;
  std::wstring text;
  std::vector<Section> sections{Section{}};  // the first, unnamed, holds what precedes any header

  std::wstring_view View(Span span) const { return {text.data() + span.at, span.length}; }
  Span Add(std::wstring_view piece) {
    const Span span{text.size(), piece.size()};
    text += piece;
    return span;
  }
};

// 8-bit files are in the ANSI code page, 1252: only 0x80-0x9F differ from Latin-1.
constexpr wchar_t kAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wchar_t FromAnsi(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kAnsiHigh[byte - 0x80] : static_cast<wchar_t>(byte);
}

char ToAnsi(wchar_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kAnsiHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// The UTF-16 little-endian byte-order mark makes a Unicode file; everything else is
// ANSI, a UTF-8 mark included (its bytes then stand before the first line's text). The
// text goes into the caller's string, whose room is kept.
Encoding Decode(const std::string& bytes, std::wstring& text) {
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    // An odd last byte is no character.
    text.resize((bytes.size() - 2) / 2);
    wchar_t* to = text.data();
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      *to++ = static_cast<wchar_t>((static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                   static_cast<unsigned char>(bytes[i]));
    return Encoding::Utf16Le;
  }
  static const auto kAnsi = [] {
    std::array<wchar_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = FromAnsi(static_cast<unsigned char>(byte));
    return table;
  }();
  text.resize(bytes.size());
  wchar_t* to = text.data();
  for (const char byte : bytes) *to++ = kAnsi[static_cast<unsigned char>(byte)];
  return Encoding::Ansi;
}

const char* Marker(Encoding encoding) { return encoding == Encoding::Utf16Le ? "\xFF\xFE" : ""; }

void AppendEncoded(std::string& out, std::wstring_view text, Encoding encoding) {
  const std::size_t at = out.size();
  if (encoding == Encoding::Ansi) {
    out.resize(at + text.size());
    char* to = out.data() + at;
    for (const wchar_t c : text) *to++ = c < 0x80 ? static_cast<char>(c) : ToAnsi(c);
    return;
  }
  out.resize(at + 2 * text.size());
  char* to = out.data() + at;
  for (const wchar_t c : text) {
    *to++ = static_cast<char>(c & 0xFF);
    *to++ = static_cast<char>((c >> 8) & 0xFF);
  }
}

// Ctrl-Z counts as a blank, as in old DOS files; a no-break space does not.
bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A; }

// Names and values end at the first NUL where they are looked up or read; the file
// keeps what follows it.
std::wstring_view UpToNul(std::wstring_view text) {
  if (text.empty()) return text;
  const wchar_t* nul = std::wmemchr(text.data(), L'\0', text.size());
  return nul ? text.substr(0, static_cast<std::size_t>(nul - text.data())) : text;
}

// Parses the profile's text in place; the sections it had lend their room to the new
// ones. The scans go through the library: a parse runs at every call, in every test.
void Parse(Profile& profile) {
  const std::wstring& t = profile.text;
  std::size_t used = 1;
  profile.sections.front().name = Span{};
  profile.sections.front().header = false;
  profile.sections.front().keys.clear();
  Section* section = &profile.sections.front();
  auto open = [&](Span name) {
    if (used == profile.sections.size()) profile.sections.emplace_back();
    section = &profile.sections[used++];
    section->name = name;
    section->header = true;
    section->keys.clear();
  };
  std::size_t next = 0;
  const std::size_t end = t.size();
  while (next < end) {
    std::size_t start = next;
    std::size_t stop = std::min(t.find_first_of(L"\r\n", next), end);
    next = std::min(t.find_first_not_of(L"\r\n", stop), end);
    while (start < stop && IsBlank(t[start])) ++start;
    while (stop > start && IsBlank(t[stop - 1])) --stop;
    if (start == stop) continue;

    if (t[start] == L'[') {
      const std::size_t bracket = std::wstring_view(t.data() + start, stop - start).rfind(L']');
      const std::size_t close = bracket != std::wstring_view::npos ? start + bracket + 1 : start;
      if (close > start) {
        std::size_t nameStart = start + 1;
        std::size_t nameEnd = close - 1;  // the last ']' of the line
        while (nameStart < nameEnd && IsBlank(t[nameStart])) ++nameStart;
        while (nameEnd > nameStart && IsBlank(t[nameEnd - 1])) --nameEnd;
        open(Span{nameStart, nameEnd - nameStart});
        continue;
      }
    }

    const wchar_t* sign = std::wmemchr(t.data() + start, L'=', stop - start);
    const std::size_t equals = sign ? static_cast<std::size_t>(sign - t.data()) : stop;
    Key key;
    std::size_t nameEnd = stop;
    if (equals < stop) {
      nameEnd = equals;
      while (nameEnd > start && IsBlank(t[nameEnd - 1])) --nameEnd;
      std::size_t valueStart = equals + 1;
      while (valueStart < stop && IsBlank(t[valueStart])) ++valueStart;
      key.hasValue = true;
      key.value = Span{valueStart, stop - valueStart};
    }
    key.name = Span{start, nameEnd - start};
    // Of several lines in a row with an empty name, only the first is kept.
    if (nameEnd > start || section->keys.empty() ||
        !UpToNul(profile.View(section->keys.back().name)).empty())
      section->keys.push_back(key);
  }
  profile.sections.resize(used);
}

// The text is put together first and encoded once.
std::string Save(const Profile& profile) {
  static std::wstring text;  // its room is kept from one save to the next
  text.clear();
  for (const auto& section : profile.sections) {
    if (section.header) {
      text += L'[';
      text += profile.View(section.name);
      text += L"]\r\n";
    }
    for (const auto& key : section.keys) {
      text += profile.View(key.name);
      if (key.hasValue) {
        text += L'=';
        text += profile.View(key.value);
      }
      text += L"\r\n";
    }
  }
  std::string out = Marker(profile.encoding);
  AppendEncoded(out, text, profile.encoding);
  return out;
}

std::wstring_view DropLeadingBlanks(std::wstring_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  return text.substr(start);
}

// Compares with the caller's name cut at its trailing blanks; only ASCII letters fold.
bool SameName(std::wstring_view stored, std::wstring_view wanted) {
  std::size_t length = wanted.size();
  while (length > 1 && IsBlank(wanted[length - 1])) --length;
  if (stored.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    wchar_t a = stored[i], b = wanted[i];
    if (a >= L'A' && a <= L'Z') a += L'a' - L'A';
    if (b >= L'A' && b <= L'Z') b += L'a' - L'A';
    if (a != b) return false;
  }
  return true;
}

// The first section and the first key of that name count; a new key goes to the end of
// its section, a new section to the end of the file. New names keep trailing blanks.
// What precedes the first header is in no section: the empty name is the "[]" section.
Key* Find(Profile& profile, const std::wstring& sectionName, const std::wstring& keyName,
          bool create) {
  const std::wstring_view sectionWanted = DropLeadingBlanks(UpToNul(sectionName));
  const std::wstring_view keyWanted = DropLeadingBlanks(UpToNul(keyName));
  for (auto& section : profile.sections) {
    if (!section.header || !SameName(UpToNul(profile.View(section.name)), sectionWanted))
      continue;
    for (auto& key : section.keys)
      if (SameName(UpToNul(profile.View(key.name)), keyWanted)) return &key;
    if (!create) return nullptr;
    section.keys.push_back(Key{profile.Add(keyWanted), false, {}});
    return &section.keys.back();
  }
  if (!create) return nullptr;
  const Span name = profile.Add(sectionWanted);
  profile.sections.push_back(Section{name, true, {Key{profile.Add(keyWanted), false, {}}}});
  return &profile.sections.back().keys.back();
}

// Where a write's new text reaches the store; a failing one has begun the rewrite.
bool Rewrite(const std::wstring& path, const std::string& bytes, bool failing) {
  if (!failing) return Files().Overwrite(path, bytes);
  host::detail::LeaveFailedWrite(path, bytes);
  return false;
}

// The parse of the bytes last read. A parse depends on the bytes alone, so a call on
// bytes that have not changed takes it instead of parsing them again.
struct LastParse {
  bool valid = false;
  std::string bytes, read;  // the next read goes into `read`, so neither is made anew
  Profile profile;
};

LastParse& Last() {
  static LastParse last;
  return last;
}

// A missing file in an existing folder reads as empty; a missing folder, or a path that
// cannot be opened as a file, does not open at all. The profile lasts until the next
// call; a caller that changes it calls Changed.
Profile* Open(const std::wstring& path) {
  LastParse& last = Last();
  switch (Files().Kind(path)) {
    case EntryKind::Folder:
      return nullptr;
    case EntryKind::Missing: {
      const std::wstring full = host::detail::AbsoluteWindowsPath(path);
      if (Files().Kind(full.substr(0, full.rfind(L'\\') + 1)) != EntryKind::Folder)
        return nullptr;
      last.valid = false;
      last.profile = Profile{};
      return &last.profile;
    }
    case EntryKind::File:
      break;
  }
  if (!Files().Read(path, last.read)) return nullptr;
  if (last.valid && last.bytes == last.read) return &last.profile;
  last.profile.encoding = Decode(last.read, last.profile.text);
  Parse(last.profile);
  last.bytes.swap(last.read);
  last.valid = true;
  return &last.profile;
}

// The profile no longer is the parse of the bytes it came from.
void Changed() { Last().valid = false; }

// A quoted value loses its quotes; when the value is cut, its closing quote is not
// there to drop, and the last character kept goes instead.
std::uint32_t CopyValue(std::wstring_view value, wchar_t* buffer, std::uint32_t bufferChars) {
  bool quoted = false;
  if (value.size() >= 2 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0]) {
    quoted = true;
    value.remove_prefix(1);
  }
  std::size_t copied = value.size() < bufferChars - 1 ? value.size() : bufferChars - 1;
  value.copy(buffer, copied);
  if (quoted && bufferChars >= value.size() && copied > 0) --copied;
  buffer[copied] = L'\0';
  return static_cast<std::uint32_t>(copied);
}

// RtlUnicodeStringToInteger's rules with base 0: blanks, a sign, a 0x, 0o or 0b prefix,
// digits up to the first that does not fit; overflow wraps.
std::uint32_t ParseUnsigned(const wchar_t* text) {
  while (*text != L'\0' && *text <= L' ') ++text;
  bool negative = false;
  if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
  std::uint32_t base = 10;
  if (text[0] == L'0' && (text[1] == L'x' || text[1] == L'o' || text[1] == L'b')) {
    base = text[1] == L'x' ? 16 : text[1] == L'o' ? 8 : 2;
    text += 2;
  }
  std::uint32_t total = 0;
  for (;; ++text) {
    const wchar_t c = *text;
    std::uint32_t digit = 99;
    if (c >= L'0' && c <= L'9') digit = static_cast<std::uint32_t>(c - L'0');
    if (c >= L'a' && c <= L'z') digit = static_cast<std::uint32_t>(c - L'a' + 10);
    if (c >= L'A' && c <= L'Z') digit = static_cast<std::uint32_t>(c - L'A' + 10);
    if (digit >= base) break;
    total = total * base + digit;
  }
  return negative ? 0u - total : total;
}

// A name without a folder is looked for in the Windows folder, not the current one.
// `windowsFile` holds that path when it is needed.
const std::wstring& ProfilePath(const std::wstring& path, std::wstring& windowsFile) {
  if (path.find_first_of(L"\\/") != std::wstring::npos) return path;
  windowsFile = L"C:\\Windows\\" + path;
  return windowsFile;
}

}  // namespace

void host::detail::ForgetIniParse() { Last() = LastParse{}; }

namespace platform {

std::uint32_t IniReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue, wchar_t* buffer,
                            std::uint32_t bufferChars, const std::wstring& path) {
  if (!buffer || bufferChars == 0) return 0;
  if (host::detail::S().recordingIniReads) host::detail::S().iniReads.emplace_back(section, key);
  // Trailing spaces of the default go, but never its first character.
  std::wstring_view fallback = UpToNul(defaultValue);
  while (fallback.size() > 1 && fallback.back() == L' ') fallback.remove_suffix(1);

  std::wstring windowsFile;
  Profile* profile = Open(ProfilePath(path, windowsFile));
  if (!profile) {  // the default as it is, quotes and all
    const std::size_t copied = fallback.copy(buffer, bufferChars - 1);
    buffer[copied] = L'\0';
    return static_cast<std::uint32_t>(copied);
  }
  const Key* found = Find(*profile, section, key, false);
  return CopyValue(found && found->hasValue ? UpToNul(profile->View(found->value)) : fallback,
                   buffer, bufferChars);
}

std::uint32_t IniReadInt(const std::wstring& section, const std::wstring& key,
                         int defaultValue, const std::wstring& path) {
  wchar_t buffer[30];
  if (IniReadString(section, key, L"", buffer, 30, path) == 0)
    return static_cast<std::uint32_t>(defaultValue);
  return ParseUnsigned(buffer);
}

int IniWriteString(const std::wstring& section, const std::wstring& key,
                   const std::wstring& value, const std::wstring& path) {
  const bool failing = !host::detail::WriteGoesThrough();
  // Windows will not open a read-only file for writing (a root-run stand-in could).
  std::wstring windowsFile;
  const std::wstring& resolved = ProfilePath(path, windowsFile);
  const std::uint32_t attributes = GetAttributes(resolved);
  if (attributes != kInvalidAttributes && (attributes & kAttributeReadOnly)) return 0;
  Profile* profile = Open(resolved);
  if (!profile) return 0;
  Key* target = Find(*profile, section, key, true);
  const std::wstring_view text = DropLeadingBlanks(UpToNul(value));
  // The same value leaves the file untouched.
  if (target->hasValue && UpToNul(profile->View(target->value)) == text) return failing ? 0 : 1;
  Changed();
  target->hasValue = true;
  target->value = profile->Add(text);
  return Rewrite(resolved, Save(*profile), failing) ? 1 : 0;
}

}  // namespace platform
