/*
 * Moves the video settings between the INI files and the shared DisplaySettings record. A full
 * read also applies the desktop's limit on full screen and updates the dialog if there is one; a
 * preset read replaces only the quality fields. Writing stores the record as it stands, so it must
 * be filled beforehand.
 */
#include "options/display_settings.h"

#include "options/options_controls.h"
#include "platform/windows_ui.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"

DisplaySettingsRecord DisplaySettings;

namespace {
// Any other text, the empty one included, counts as 0.
std::int32_t AntiAliasingFromText(const std::wstring& text) {
  if (text == L"FXAA") return 1;
  if (text == L"TAA") return 2;
  return 0;
}

void ReadPostProcessing() {
  DisplaySettings.blurShader = ReadIniBool(L"BlurShader", L"bUseBlurShader");
  DisplaySettings.highDynamicRange = ReadIniBool(L"BlurShaderHDR", L"bDoHighDynamicRange");
  // The game cannot run both.
  if (DisplaySettings.highDynamicRange) DisplaySettings.blurShader = false;
}
}  // namespace

void ReadDisplaySettings() {
  DisplaySettings.width = ReadIniInt(L"Display", L"iSize W");
  DisplaySettings.height = ReadIniInt(L"Display", L"iSize H");
  DisplaySettings.antiAliasing = AntiAliasingFromText(ReadIniString(L"Display", L"sAntiAliasing"));
  DisplaySettings.maxAnisotropy =
      static_cast<std::uint32_t>(ReadIniInt(L"Display", L"iMaxAnisotropy"));
  DisplaySettings.fullScreen = ReadIniBool(L"Display", L"bFull Screen");
  // Settled before full screen can be forced off below, so a player moved to windowed mode by the
  // desktop's shape still gets a borderless window.
  DisplaySettings.borderless =
      DisplaySettings.fullScreen || ReadIniBool(L"Display", L"bBorderless");
  ReadPostProcessing();

  // Full screen needs a 16:9 or 16:10 desktop; elsewhere the game runs windowed.
  const bool forcedWindowed = DisplaySettings.fullScreen && DesktopAspectClass() == AspectOther;
  if (forcedWindowed) DisplaySettings.fullScreen = false;
  if (!OptionsDialog) return;
  if (forcedWindowed) platform::SetEnabled(platform::DialogItem(OptionsDialog, kWindowedBoxId), false);
  platform::SetEnabled(platform::DialogItem(OptionsDialog, kAspectListId),
                       !DisplaySettings.fullScreen);
}

// Leaves size, window mode and aspect alone: a preset must not replace the player's choices, or
// those a detection has just put in the record.
void ReadPresetDisplaySettings() {
  ReadPostProcessing();
  DisplaySettings.antiAliasing = AntiAliasingFromText(ReadIniString(L"Display", L"sAntiAliasing"));
  DisplaySettings.maxAnisotropy =
      static_cast<std::uint32_t>(ReadIniInt(L"Display", L"iMaxAnisotropy"));
}

void WriteDisplaySettings() {
  const DisplaySettingsRecord& s = DisplaySettings;
  WriteIniInt(L"Display", L"iAdapter", 0);
  WriteIniInt(L"Display", L"iSize W", s.width);
  WriteIniInt(L"Display", L"iSize H", s.height);
  // 0 is stored as an empty text, which reads back as 0.
  WriteIniText(L"Display", L"sAntiAliasing",
               s.antiAliasing == 0 ? L"" : s.antiAliasing == 1 ? L"FXAA" : L"TAA");
  WriteIniInt(L"Display", L"iMaxAnisotropy", static_cast<std::int32_t>(s.maxAnisotropy));
  WriteIniInt(L"Display", L"iPresentInterval", 1);
  WriteIniBool(L"Display", L"bFull Screen", s.fullScreen);
  WriteIniBool(L"Display", L"bBorderless", s.fullScreen || s.borderless);
  WriteIniInt(L"BlurShaderHDR", L"bDoHighDynamicRange", s.highDynamicRange ? 1 : 0);
  WriteIniInt(L"BlurShader", L"bUseBlurShader", s.blurShader ? 1 : 0);
  // Neither read fills the aspect from the file; it comes from whatever code last set it in the
  // record.
  WriteIniInt(L"Launcher", L"uLastAspectRatio", static_cast<std::int32_t>(s.aspect));
}
