#include "display/presets.h"

#include "advanced/advanced_settings.h"
#include "advanced/advanced_sheet.h"
#include "app/install.h"
#include "locale/strings.h"
#include "options/display_settings.h"
#include "options/options_controls.h"
#include "options/resolution_lists.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "settings/ini_batch.h"
#include "settings/ini_files.h"

namespace {
struct Preset {
  PresetTier tier;
  const wchar_t* file;
  int message;  // 0: the unrecognised-card warning
};
constexpr Preset kPresets[] = {
    {1, L"Low.ini", 18}, {2, L"Medium.ini", 19}, {3, L"High.ini", 20},
    {5, L"Ultra.ini", 21}, {50, L"Low.ini", 0},
};
constexpr int kPresetCaption = 23;
constexpr int kUnrecognisedCaption = 65;
constexpr int kUnrecognisedText = 66;
}  // namespace

void ShowPresetMessage(int stringNumber) {
  const std::wstring caption = LoadLocalString(kPresetCaption);
  const std::wstring text = LoadLocalString(stringNumber);
  platform::ShowMessageBox(OptionsDialog, text, caption,
                           platform::kMessageBoxOk | platform::kMessageBoxIconInformation);
}

void ApplyPreset(PresetTier tier) {
  const Preset* preset = nullptr;
  for (const Preset& candidate : kPresets)
    if (candidate.tier == tier) preset = &candidate;
  if (!preset) return;

  const std::wstring presetPath = GetInstallPath() + preset->file;
  // Without the file every key would read as its default and overwrite the player's
  // settings: say so instead, and change nothing.
  if (!platform::PathExists(presetPath)) {
    platform::ShowMessageBox(OptionsDialog,
                             L"Unable to find an INI file.  Please reinstall Quorvex 4.",
                             L"Error", platform::kMessageBoxOk);
    return;
  }

  // Everything is read before anything is written, so the preset file is never touched.
  CurrentIniPath = presetPath;
  ReadPresetDisplaySettings();
  ReadAdvancedSettings();
  BeginIniBatch(PrefsIniPath());
  WriteAdvancedSettings();
  WriteDisplaySettings();
  EndIniBatch();
  RefreshOptionsControls();
  ShowAdvancedSettings();

  if (preset->message == 0) {
    const std::wstring caption = LoadLocalString(kUnrecognisedCaption);
    const std::wstring text = LoadLocalString(kUnrecognisedText);
    platform::ShowMessageBox(OptionsDialog, text, caption, platform::kMessageBoxOk);
  } else {
    ShowPresetMessage(preset->message);
  }
}
