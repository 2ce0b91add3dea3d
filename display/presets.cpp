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
    {1, L"Low.ini", TEXT_SET_TO_LOW},     {2, L"Medium.ini", TEXT_SET_TO_MEDIUM},
    {3, L"High.ini", TEXT_SET_TO_HIGH},   {5, L"Ultra.ini", TEXT_SET_TO_ULTRA},
    {50, L"Low.ini", 0},
};

// The dialog while it exists: a box owned by a window that is gone may never show
// (the dialog can be destroyed while the Default button's detection runs).
platform::WindowHandle PresetMessageOwner() { return OptionsDialogLive ? OptionsDialog : nullptr; }
}  // namespace

void ShowPresetMessage(int stringNumber) {
  const std::wstring caption = LoadLocalString(TEXT_VIDEO_SETTINGS);
  const std::wstring text = LoadLocalString(stringNumber);
  platform::ShowMessageBox(PresetMessageOwner(), text, caption,
                           platform::kMessageBoxOk | platform::kMessageBoxIconInformation);
}

void ShowSaveFailedMessage(platform::WindowHandle owner, const std::wstring& file) {
  const std::wstring caption = LoadLocalString(TEXT_VIDEO_SETTINGS);
  const std::wstring text = std::wstring(LoadLocalString(TEXT_SAVE_FAILED)) + L"\n" + file;
  platform::ShowMessageBox(owner, text, caption,
                           platform::kMessageBoxOk | platform::kMessageBoxIconError);
}

bool ApplyPreset(PresetTier tier) {
  const Preset* preset = nullptr;
  for (const Preset& candidate : kPresets)
    if (candidate.tier == tier) preset = &candidate;
  if (!preset) return false;

  const std::wstring presetPath = GetInstallPath() + preset->file;
  // Without the file every key would read as its default and overwrite the player's
  // settings: say so instead, and change nothing.
  if (!platform::PathExists(presetPath)) {
    platform::ShowMessageBox(PresetMessageOwner(),
                             L"Unable to find an INI file.  Please reinstall Quorvex 4.",
                             L"Error", platform::kMessageBoxOk);
    return false;
  }

  // Everything is read before anything is written, so the preset file is never touched.
  CurrentIniPath = presetPath;
  ReadPresetDisplaySettings();
  ReadAdvancedSettings();
  const std::wstring prefs = PrefsIniPath();
  BeginIniBatch(prefs);
  WriteAdvancedSettings();
  WriteDisplaySettings();
  // Ended before any box shows: a box's loop lets the player act, or the launcher end.
  const bool saved = EndIniBatch();
  RefreshOptionsControls();
  ShowAdvancedSettings();

  if (!saved) {
    ShowSaveFailedMessage(PresetMessageOwner(), prefs);
  } else if (preset->message == 0) {
    const std::wstring caption = LoadLocalString(TEXT_UNRECOGNISED_CAPTION);
    const std::wstring text = LoadLocalString(TEXT_UNRECOGNISED);
    platform::ShowMessageBox(PresetMessageOwner(), text, caption, platform::kMessageBoxOk);
  } else {
    ShowPresetMessage(preset->message);
  }
  return true;
}
