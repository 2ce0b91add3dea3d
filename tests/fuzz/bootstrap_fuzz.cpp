// The game INI's and the default game INI's language keys (written every way the INI
// conventions allow: blanks, quotes, the names' case, other lines after them, or raw
// bytes), with each file there or not, read-only or not, through the bootstrap of the
// INI files. Checks:
// - the game INI is replaced by the default exactly when their languages read
//   differently (case counts; a missing key reads as nothing), or when it is missing;
//   replaced it holds the default's bytes and is writable, else it keeps its bytes;
//   a read-only one that had to go loses only its flag, and the next start replaces it;
// - without a default for a game INI that must be made, the message, and the end;
// - the default INI and the preferences template never change; the preferences INI
//   keeps its bytes when it is there, and is the template's copy, writable, when not;
// - the run ends on the preferences INI, even when the game INI's copy failed; a second
//   run changes nothing.
#include <algorithm>
#include <optional>
#include <string>

#include "app/user_folders.h"
#include "platform/files.h"
#include "platform/host/control.h"
#include "platform/ini.h"
#include "settings/ini_files.h"
#include "tests/fuzz/fuzz_launcher.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::wstring kFatal = L"Unable to find an INI file.  Please reinstall Quorvex 4.";

// An INI text and the language it holds as the game reads it; nothing: raw bytes whose
// language only the platform knows.
struct Made {
  std::string bytes;
  std::optional<std::wstring> language;
};

Made MakeIni(FuzzedDataProvider& input) {
  if (input.ConsumeIntegralInRange(0, 4) == 0) return {input.ConsumeRandomLengthString(300), std::nullopt};
  const char* const values[] = {"EN", "en", "DE", "En1", ""};
  const std::string value = values[input.ConsumeIntegralInRange(0, 4)];
  std::string text = input.ConsumeBool() ? "; the game's settings\r\n" : "";
  const char* const headers[] = {"[General]", "[general]", "[ General ]", "[GENERAL]\t"};
  const bool section = input.ConsumeIntegralInRange(0, 7) != 0;
  const bool key = input.ConsumeIntegralInRange(0, 7) != 0;
  std::wstring language;
  if (section) {
    text += std::string(headers[input.ConsumeIntegralInRange(0, 3)]) + "\r\n";
    if (input.ConsumeBool()) text += "iSize=1\r\n";
    if (key) {
      const char* const names[] = {"sLanguage", "slanguage", " SLANGUAGE "};
      text += names[input.ConsumeIntegralInRange(0, 2)];
      switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: text += "=" + value; language.assign(value.begin(), value.end()); break;
        case 1: text += " =  " + value + " \t"; language.assign(value.begin(), value.end()); break;
        case 2: text += "=\"" + value + "\""; language.assign(value.begin(), value.end()); break;
        default: text += "=' " + value + "'"; language = L" " + std::wstring(value.begin(), value.end()); break;
      }
      text += input.ConsumeBool() ? "\r\n" : "\n";
      if (input.ConsumeBool()) text += "sLanguage=XX\r\n";  // a later one does not count
    }
  }
  // Another section after it, with any text that opens no section of its own.
  std::string other = input.ConsumeRandomLengthString(100);
  other.erase(std::remove(other.begin(), other.end(), '['), other.end());
  text += "[Other]\r\n" + other;
  return {text, language};
}

std::optional<std::string> Bytes(const std::wstring& path) { return host::ReadFile(path); }

bool ReadOnly(const std::wstring& path) {
  const std::uint32_t attributes = platform::GetAttributes(path);
  return attributes != platform::kInvalidAttributes && (attributes & platform::kAttributeReadOnly);
}

// The language as a read of the launcher's 260 characters gives it.
std::wstring Language(const std::wstring& path) {
  wchar_t buffer[260];
  platform::IniReadString(L"General", L"sLanguage", L"", buffer, 260, path);
  return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FreshInput fresh;
  FuzzedDataProvider input(data, size);
  fuzz::RegisterInstall();
  const bool folders = input.ConsumeIntegralInRange(0, 7) != 0;
  if (folders) CreateUserFolders();
  const std::wstring game = GameIniPath(), shipped = DefaultIniPath();
  const std::wstring prefs = PrefsIniPath(), shippedPrefs = PrefsTemplatePath();

  // Each file there or not; the player's may be read-only.
  const bool hasGame = folders && input.ConsumeIntegralInRange(0, 3) != 0;
  const bool hasDefault = input.ConsumeIntegralInRange(0, 5) != 0;
  const bool hasPrefs = folders && input.ConsumeBool(), hasTemplate = input.ConsumeIntegralInRange(0, 3) != 0;
  const Made gameIni = MakeIni(input), defaultIni = MakeIni(input);
  if (hasGame) host::WriteFile(game, gameIni.bytes);
  if (hasDefault) host::WriteFile(shipped, defaultIni.bytes);
  const std::string prefsBytes = input.ConsumeRandomLengthString(100);
  const std::string templateBytes = "[Display]\r\niSize W=" + input.ConsumeRandomLengthString(20);
  if (hasPrefs) host::WriteFile(prefs, prefsBytes);
  if (hasTemplate) host::WriteFile(shippedPrefs, templateBytes);
  const bool gameReadOnly = hasGame && input.ConsumeIntegralInRange(0, 5) == 0;
  const bool prefsReadOnly = hasPrefs && input.ConsumeIntegralInRange(0, 5) == 0;
  if (gameReadOnly) platform::SetAttributes(game, platform::kAttributeReadOnly);
  if (prefsReadOnly) platform::SetAttributes(prefs, platform::kAttributeReadOnly);

  // Whether the two languages differ, as the files were made, or for raw bytes as the
  // platform reads them.
  bool differ = false;
  if (hasGame && hasDefault) {
    const std::wstring mine = gameIni.language ? *gameIni.language : Language(game);
    const std::wstring theirs = defaultIni.language ? *defaultIni.language : Language(shipped);
    differ = mine != theirs;
  }
  const bool replace = !hasGame || differ;

  try {
    BootstrapIniFiles();
  } catch (const host::ProcessExit& exit) {
    FUZZ_CHECK(replace && !hasDefault && exit.code == 0);
    FUZZ_CHECK(host::ShownMessages().size() == 1 && host::ShownMessages()[0].text == kFatal);
    FUZZ_CHECK(Bytes(game) == (hasGame ? std::optional(gameIni.bytes) : std::nullopt));
    return 0;
  }
  FUZZ_CHECK(!(replace && !hasDefault) && host::ShownMessages().empty());
  FUZZ_CHECK(Bytes(shipped) == (hasDefault ? std::optional(defaultIni.bytes) : std::nullopt));
  FUZZ_CHECK(Bytes(shippedPrefs) == (hasTemplate ? std::optional(templateBytes) : std::nullopt));

  FUZZ_CHECK(CurrentIniPath == prefs);
  if (!folders) {  // the copies have no folder to go to
    FUZZ_CHECK(!Bytes(game) && !Bytes(prefs));
    return 0;
  }
  if (replace && !gameReadOnly) {
    FUZZ_CHECK(Bytes(game) == defaultIni.bytes && !ReadOnly(game));
  } else {
    FUZZ_CHECK(Bytes(game) == gameIni.bytes);
    FUZZ_CHECK(ReadOnly(game) == (gameReadOnly && !replace));
  }
  if (hasPrefs) {
    FUZZ_CHECK(Bytes(prefs) == prefsBytes && ReadOnly(prefs) == prefsReadOnly);
  } else if (hasTemplate) {
    FUZZ_CHECK(Bytes(prefs) == templateBytes && !ReadOnly(prefs));
  } else {
    FUZZ_CHECK(!Bytes(prefs));
  }

  // The next start: a game INI that kept its bytes only for its flag goes now.
  const auto gameAfter = Bytes(game), prefsAfter = Bytes(prefs);
  BootstrapIniFiles();
  if (replace && gameReadOnly) {
    FUZZ_CHECK(Bytes(game) == defaultIni.bytes);
  } else {
    FUZZ_CHECK(Bytes(game) == gameAfter);
  }
  FUZZ_CHECK(Bytes(prefs) == prefsAfter && CurrentIniPath == prefs);
  return 0;
}
