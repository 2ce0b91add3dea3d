#pragma once
// The launcher's process-wide state as a start finds it, for the targets that run
// feature code, and the install they share.
#include <string>

#include "advanced/advanced_settings.h"
#include "advanced/advanced_sheet.h"
#include "app/main_panel.h"
#include "app/shell_state.h"
#include "display/direct3d.h"
#include "locale/strings.h"
#include "options/display_settings.h"
#include "options/options_controls.h"
#include "platform/host/control.h"
#include "settings/current_ini.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

const std::wstring kInstallKey = L"Software\\Wow6432Node\\Veldmoor Softworks\\Quorvex4";
const std::wstring kInstall = L"C:\\Games\\Q4\\";

inline void FreshLauncher() {
  ModuleInstance = nullptr;
  GameRegistryName = L"Quorvex4";
  GameExecutableName = L"Quorvex4";
  GameDisplayName = L"Quorvex 4";
  SingleInstanceMutex = nullptr;
  MainWindow = nullptr;
  OptionsDialogOpen = false;
  for (auto& slot : ButtonTable) slot = nullptr;
  LanguageIndex = 0;
  CurrentIniPath = std::wstring();
  Direct3DModule = nullptr;
  Direct3DCreateEntry = nullptr;
  Direct3DObject = nullptr;
  DisplaySettings = {};
  AdvancedSettings = {};
  OptionsDialog = ResolutionList = AntiAliasingList = AnisotropyList = nullptr;
  OptionsBusy = OptionsDialogLive = OptionsDestroyedWhileBusy = false;
  AdvancedSheet = nullptr;
  AdvancedSheetOpen = false;
  AdvancedSheetControls = {};
  FadeSliderBounds = {};
}

// The launcher's state fresh for an input, and the stand-in fresh after it.
struct FreshInput : FreshStandInAfter {
  FreshInput() { FreshLauncher(); }
};

// An install registered at kInstall, whose folder exists.
inline void RegisterInstall() {
  host::MakeFolders(kInstall);
  host::SetRegistryString(kInstallKey, L"Installed Path", kInstall);
}

}  // namespace fuzz
