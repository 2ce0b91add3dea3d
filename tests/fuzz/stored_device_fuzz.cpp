// The adapter's description bytes (any byte, line breaks, quotes and blanks at the ends,
// a NUL, longer than a read holds) through CheckStoredDevice, on arbitrary preferences
// INI text. Checks:
// - a card seen twice in a row is not a new card the second time, nor a third time;
// - a card whose description differs from the last one in a character that the file
//   keeps (within what a read holds) is a new card, and so is any card with a name on a
//   first start;
// - the stored value reads back as the description, its line breaks as blanks, all of
//   it up to 258 characters, the start of it beyond;
// - no other key of the file changes, and a read-only file keeps its bytes and has no
//   new card, since it cannot record one;
// - a preferences INI that is a symbolic or hard link to a synced file stays so, every
//   name reads the same bytes, and no copy is left beside either.
#include <string>

#include "display/direct3d.h"
#include "platform/files.h"
#include "platform/host/control.h"
#include "settings/ini_batch.h"
#include "settings/typed_ini.h"
#include "tests/fuzz/fuzz_launcher.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::wstring kPrefs = L"C:\\Fuzz\\Prefs.ini";

// Bytes from 0x80 up: a choice of the characters descriptions and files hold apart.
const char kSpecial[8] = {'\r', '\n', '"', ' ', '\0', '\x1A', '\xA0', '\x80'};

std::string DescriptionFrom(const std::string& bytes) {
  std::string out;
  for (char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    out += byte >= 0xF8 ? kSpecial[byte & 7] : b;
  }
  return out;
}

// The description as the launcher takes it from the runtime, as far as a read goes.
// A read of a quoted value that just fills the read's 259 characters loses one more,
// as on the platform.
std::wstring AsStored(const std::string& description) {
  std::wstring text =
      fuzz::FromCodePage1252(description.substr(0, std::min(description.find('\0'), std::size_t{512})));
  for (auto& c : text)
    if (c == L'\r' || c == L'\n') c = L' ';
  return text.substr(0, 259);
}

bool Check(const std::string& description) {
  host::Adapter().description = description;
  return CheckStoredDevice();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FreshInput fresh;
  FuzzedDataProvider input(data, size);
  const std::string prefs = input.ConsumeRandomLengthString(1024);
  host::WriteFile(kPrefs, prefs);
  host::SetDirect3D(host::Direct3DRuntime::Works);
  OpenDirect3D();
  CurrentIniPath = kPrefs;
  const std::string first = DescriptionFrom(input.ConsumeRandomLengthString(600));
  const bool readOnly = input.ConsumeIntegralInRange(0, 7) == 0;
  // 0 and 1: a file of its own; 2: a symbolic link to the synced file; 3: a hard link.
  const int link = input.ConsumeIntegralInRange(0, 3);
  const std::wstring synced = L"C:\\Synced\\Prefs.ini";
  if (link >= 2) {
    host::WriteFile(synced, prefs);
    host::RemovePath(kPrefs);
    FUZZ_CHECK(host::MakeLink(kPrefs, synced, link == 2));
  }
  auto checkLinks = [&] {
    if (link < 2) return;
    FUZZ_CHECK(fuzz::Bytes(kPrefs) == fuzz::Bytes(synced));
    FUZZ_CHECK(link == 2 ? platform::LinkTarget(kPrefs) == synced : platform::FileNameCount(kPrefs) == 2);
    FUZZ_CHECK(!platform::PathExists(IniCopyPath(synced)) && !platform::PathExists(IniCopyPath(kPrefs)));
  };

  const fuzz::IniNames names = fuzz::GuessIniNames(prefs, 6);
  const std::vector<fuzz::Probe> others =
      fuzz::ReadEvery(kPrefs, names, [](const std::wstring& section, const std::wstring& key) {
        return fuzz::Meant(section) == L"display" && fuzz::Meant(key) == L"sd3ddevice";
      });
  auto checkOthers = [&] { fuzz::CheckEvery("no other key changes", others, kPrefs); };

  if (readOnly) {
    platform::SetAttributes(kPrefs, platform::kAttributeReadOnly);
    FUZZ_CHECK(!Check(first));
    FUZZ_CHECK(host::ReadFile(kPrefs).value_or("") == prefs);
    checkLinks();
    CloseDirect3D();
    return 0;
  }

  const bool firstStart = fuzz::IniRead(kPrefs, L"Display", L"sD3DDevice") == L"\x01none";
  const bool changed = Check(first);
  checkLinks();
  // An 8-bit file whose first line looks like a byte-order mark reads as another
  // encoding after a rewrite (the INI engine's own target says more).
  if (fuzz::EncodingOf(host::ReadFile(kPrefs).value_or("")) != fuzz::EncodingOf(prefs)) return 0;
  if (firstStart && !AsStored(first).empty()) FUZZ_CHECK(changed);
  const std::wstring stored = ReadIniString(L"Display", L"sD3DDevice"), meant = AsStored(first);
  FUZZ_CHECK(meant.compare(0, stored.size(), stored) == 0 &&
             stored.size() >= std::min<std::size_t>(meant.size(), 258));
  FUZZ_CHECK(!Check(first));
  FUZZ_CHECK(!Check(first));
  checkOthers();

  // Another card: one character the file keeps, changed where a read still sees it.
  std::string second = first.substr(0, first.find('\0'));
  if (second.empty()) return 0;
  const auto at = input.ConsumeIntegralInRange<std::size_t>(0, std::min<std::size_t>(second.size(), 250) - 1);
  auto plain = [](char c) { return c > ' ' && c < 0x7F && c != '"'; };
  const char other = static_cast<char>(input.ConsumeIntegralInRange('!', '~'));
  if (!plain(second[at]) || !plain(other) || other == second[at]) return 0;
  second[at] = other;
  FUZZ_CHECK(Check(second));
  FUZZ_CHECK(!Check(second));
  checkOthers();
  checkLinks();
  CloseDirect3D();
  return 0;
}
