#pragma once
// The launcher's process-wide state as a start finds it. The unit tests begin every case
// with it, the fuzz targets every input.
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
#include "settings/ini_batch.h"

inline void ResetLauncherState() {
  ModuleInstance = nullptr;
  GameRegistryName = L"Quorvex4";
  GameExecutableName = L"Quorvex4";
  GameDisplayName = L"Quorvex 4";
  SingleInstanceMutex = nullptr;
  MainWindow = nullptr;
  LanguageIndex = 0;
  CurrentIniPath.clear();
  IniBatch = {};
  OptionsDialogOpen = false;
  for (auto& slot : ButtonTable) slot = nullptr;
  FocusedSlot = 0;
  FocusShown = false;
  ArmedKey = 0;
  Direct3DModule = nullptr;
  Direct3DCreateEntry = nullptr;
  Direct3DObject = nullptr;
  DisplaySettings = {};
  AdvancedSettings = {};
  AdvancedSheet = nullptr;
  AdvancedSheetOpen = false;
  AdvancedSheetControls = {};
  FadeSliderBounds = {};
  OptionsDialog = nullptr;
  ResolutionList = AntiAliasingList = AnisotropyList = nullptr;
  OptionsBusy = false;
  OptionsDialogLive = false;
  OptionsDestroyedWhileBusy = false;
}

// Where the install registers itself, and an install registered there whose folder
// exists in the stand-in.
inline const std::wstring kTestInstallKey = L"Software\\Wow6432Node\\Veldmoor Softworks\\Quorvex4";
inline void RegisterTestInstall(const std::wstring& folder = L"C:\\Games\\Q4\\") {
  host::MakeFolders(folder);
  host::SetRegistryString(kTestInstallKey, L"Installed Path", folder);
}
