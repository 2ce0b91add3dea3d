#include "settings/ini_files.h"

#include <cstdint>

#include "app/install.h"
#include "app/user_folders.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "settings/ini_batch.h"
#include "settings/typed_ini.h"


std::wstring GameIniPath() { return MyGamesGameFolder() + L"Quorvex4.ini"; }
std::wstring DefaultIniPath() { return GetInstallPath() + L"Quorvex4_default.ini"; }
std::wstring PrefsIniPath() { return MyGamesGameFolder() + L"Quorvex4Prefs.ini"; }
std::wstring PrefsTemplatePath() { return GetInstallPath() + L"Quorvex4\\Quorvex4Prefs.ini"; }

namespace {

// Compared exactly: "en" and "EN" differ.
bool SameLanguageAsDefault() {
  const std::wstring remembered = CurrentIniPath;
  CurrentIniPath = DefaultIniPath();
  const std::wstring shipped = ReadIniString(L"General", L"sLanguage");
  CurrentIniPath = GameIniPath();
  const std::wstring players = ReadIniString(L"General", L"sLanguage");
  CurrentIniPath = remembered;
  return shipped == players;
}

}  // namespace

void BootstrapIniFiles() {
  CurrentIniPath = GameIniPath();
  bool replaceGameIni = !platform::PathExists(CurrentIniPath);
  if (!replaceGameIni && platform::PathExists(DefaultIniPath()))
    replaceGameIni = !SameLanguageAsDefault();

  if (replaceGameIni) {
    if (!platform::PathExists(DefaultIniPath())) {
      platform::ShowMessageBox(nullptr, L"Unable to find an INI file.  Please reinstall Quorvex 4.",
                               L"Error", platform::kMessageBoxOk);
      platform::EndProcess(0);
    }
    // Every setting the player had in the game INI goes with it, but all at once.
    CopyIniFileOver(DefaultIniPath(), CurrentIniPath);
    // A failed copy (no game folder, say) must not leave the run on the game INI: every
    // later settings write would land there instead of in the preferences. A read-only
    // game INI refuses the copy and loses its flag, so that the next start can replace it.
    const std::uint32_t attributes = platform::GetAttributes(CurrentIniPath);
    if (attributes != platform::kInvalidAttributes && (attributes & platform::kAttributeReadOnly))
      platform::SetAttributes(CurrentIniPath, platform::kAttributeNormal);
  }

  // A player's preferences INI is never replaced, only a missing one created.
  CurrentIniPath = PrefsIniPath();
  if (platform::PathExists(CurrentIniPath) || !platform::PathExists(PrefsTemplatePath())) return;
  // Never a cut file, which the next start would keep as the player's.
  CopyIniFileOver(PrefsTemplatePath(), CurrentIniPath);
}
