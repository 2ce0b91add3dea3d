/*
 * Exercises copying a tier's preset INI into the player's preferences, and the graphics check that
 * runs while the main panel is created. The first fixture writes four preset files and a small
 * preferences file to the host; a test then calls ApplyPreset and compares the preferences text,
 * the settings globals and the recorded message boxes. The second fixture adds a scripted adapter
 * and display device and goes through CreateMainPanel instead, so that detection, preset and boxes
 * run together. Both work on shared globals such as CurrentIniPath and DisplaySettings, so a loop
 * that needs a fresh start calls host::Reset and then SetUp again.
 */
#include "display/presets.h"

#include <cstdio>
#include <string>

#include "app/main_panel.h"
#include "display/direct3d.h"
#include "options/options_dialog.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"
#include "settings/ini_files.h"
#include "tests/unit/fixture.h"

namespace {

constexpr wchar_t kInstall[] = L"C:\\Games\\Q4\\";
constexpr wchar_t kPrefs[] = L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\Quorvex4Prefs.ini";

// The four preset keys with values that tell the presets apart.
std::string PresetFile(int anisotropy, const char* antiAliasing) {
  // The blur and HDR values are the same in all four files, so a test can expect 1 and 0 whatever
  // the tier; only the two arguments show which file was applied.
  return "[Display]\r\niMaxAnisotropy=" + std::to_string(anisotropy) +
         "\r\nsAntiAliasing=" + antiAliasing +
         "\r\n[BlurShader]\r\nbUseBlurShader=1\r\n[BlurShaderHDR]\r\nbDoHighDynamicRange=0\r\n";
}

class Presets : public LauncherTest {
 protected:
  // Tests also call this directly after host::Reset, so it has to build everything a case depends
  // on: registration, folders, files, texts and CurrentIniPath.
  void SetUp() override {
    LauncherTest::SetUp();
    RegisterInstall(kInstall);
    host::MakeFolders(L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\");
    host::WriteFile(kPrefs, kPlayerPrefs);
    host::WriteFile(std::wstring(kInstall) + L"Low.ini", PresetFile(2, "FXAA"));
    host::WriteFile(std::wstring(kInstall) + L"Medium.ini", PresetFile(4, "TAA"));
    host::WriteFile(std::wstring(kInstall) + L"High.ini", PresetFile(8, "TAA"));
    host::WriteFile(std::wstring(kInstall) + L"Ultra.ini", PresetFile(16, "TAA"));
    // Text n is resource 10000 + n and reads "s" followed by n, so resource 10018 gives "s18" and
    // an expected caption names the resource it came from.
    for (int n : {18, 19, 20, 21, 23, 65, 66})
      host::SetStringResource(10000 + n, L"s" + std::to_wstring(n));
    // A path that is neither the preferences nor a preset. It shows whether ApplyPreset got
    // through: the path becomes kPrefs on success and stays as it is for an ignored tier or a
    // missing file.
    CurrentIniPath = L"C:\\elsewhere.ini";
  }
  // 12 is the level of none of the presets, so an untouched file can be told from an applied one.
  // No preset has sD3DDevice, which makes it the key that must survive.
  static constexpr char kPlayerPrefs[] = "[Display]\r\niMaxAnisotropy=12\r\nsD3DDevice=\"x\"\r\n";
  static std::string Prefs() { return host::ReadFile(kPrefs).value_or("<none>"); }
  // Finds a key at the start of a line, in whatever section comes first. In kPlayerPrefs the line
  // feed before iMaxAnisotropy is at 10 and the name has 14 characters, so the value starts at 10
  // + 14 + 2 = 26, past the line feed and the equals sign, and runs to the carriage return at 28:
  // "12". The leading line feed keeps a longer name with the same ending from matching.
  static std::string Key(const std::string& file, const std::string& key) {
    const auto at = file.find("\n" + key + "=");
    if (at == std::string::npos) return "<missing>";
    const auto start = at + key.size() + 2;
    return file.substr(start, file.find('\r', start) - start);
  }
};

TEST_F(Presets, AppliesTheTiersPresetAndTellsThePlayer) {
  // Tier 50, the unrecognised card, shares Low.ini with tier 1 but has its own text, caption and
  // flags, so the box is what tells the two apart.
  struct Case {
    PresetTier tier;
    const wchar_t* file;
    const char* anisotropy;
    const char* antiAliasing;
    const wchar_t* text;
    const wchar_t* caption;
    unsigned flags;
  } cases[] = {
      {1, L"Low.ini", "2", "FXAA", L"s18", L"s23", platform::kMessageBoxIconInformation},
      {2, L"Medium.ini", "4", "TAA", L"s19", L"s23", platform::kMessageBoxIconInformation},
      {3, L"High.ini", "8", "TAA", L"s20", L"s23", platform::kMessageBoxIconInformation},
      {5, L"Ultra.ini", "16", "TAA", L"s21", L"s23", platform::kMessageBoxIconInformation},
      {50, L"Low.ini", "2", "FXAA", L"s66", L"s65", platform::kMessageBoxOk},
  };
  for (const Case& c : cases) {
    // Without the reset, the boxes of earlier tiers would still be counted and the preferences
    // would already hold a preset's values.
    host::Reset();
    SetUp();
    const auto presetBefore = host::ReadFile(std::wstring(kInstall) + c.file);
    ApplyPreset(c.tier);
    EXPECT_EQ(Key(Prefs(), "iMaxAnisotropy"), c.anisotropy) << c.tier;
    EXPECT_EQ(Key(Prefs(), "sAntiAliasing"), c.antiAliasing) << c.tier;
    EXPECT_EQ(Key(Prefs(), "bUseBlurShader"), "1") << c.tier;
    EXPECT_EQ(Key(Prefs(), "bDoHighDynamicRange"), "0") << c.tier;
    EXPECT_EQ(Key(Prefs(), "sD3DDevice"), "\"x\"") << c.tier << ": other keys stay";
    EXPECT_EQ(CurrentIniPath, kPrefs) << c.tier;
    EXPECT_EQ(host::ReadFile(std::wstring(kInstall) + c.file),
              presetBefore) << c.tier << ": the preset is never written";
    // Has to be an ASSERT, because the next line indexes the first message.
    ASSERT_EQ(host::ShownMessages().size(), 1u) << c.tier;
    const auto& shown = host::ShownMessages()[0];
    EXPECT_EQ(shown.text, c.text) << c.tier;
    EXPECT_EQ(shown.caption, c.caption) << c.tier;
    EXPECT_EQ(shown.flags, c.flags) << c.tier;
    EXPECT_EQ(shown.owner, nullptr) << c.tier << ": no Options dialog yet";
  }
}

TEST_F(Presets, OtherTiersDoNothing) {
  // These are the neighbours of the valid tiers 1, 2, 3, 5 and 50. Since nothing may change, the
  // cases can share one set-up.
  for (PresetTier tier : {0, 4, -1, 6, 49, 51}) {
    ApplyPreset(tier);
    EXPECT_EQ(Prefs(), kPlayerPrefs) << tier;
    EXPECT_EQ(CurrentIniPath, L"C:\\elsewhere.ini") << tier;
    EXPECT_TRUE(host::ShownMessages().empty()) << tier;
  }
}

TEST_F(Presets, KeepsThePlayersSizeAndWindowModeAndTakesTheRestFromThePreset) {
  // Medium.ini has no size, aspect or window key, so the values checked for those below can only
  // come from what DisplaySettings held before the call.
  DisplaySettings.fullScreen = false;
  DisplaySettings.borderless = false;
  DisplaySettings.width = 1280;
  DisplaySettings.height = 720;
  DisplaySettings.aspect = Aspect16x9;
  ApplyPreset(2);
  const std::string prefs = Prefs();
  EXPECT_EQ(Key(prefs, "bFull Screen"), "0");
  EXPECT_EQ(Key(prefs, "bBorderless"), "0");
  EXPECT_EQ(Key(prefs, "iSize W"), "1280");
  EXPECT_EQ(Key(prefs, "iSize H"), "720");
  EXPECT_EQ(Key(prefs, "uLastAspectRatio"), "1");
  EXPECT_EQ(Key(prefs, "iMaxAnisotropy"), "4");
  // The preset's text "TAA" is held as the number 2 in the settings.
  EXPECT_EQ(DisplaySettings.antiAliasing, 2);
  EXPECT_TRUE(DisplaySettings.blurShader);
}

// Owned by the dialog while it exists, and by nothing once it is gone: Windows shows no
// box for an owner that is not a window.
TEST_F(Presets, TheMessagesBelongToTheOptionsDialogWhileItExists) {
  OptionsDialog = platform::CreateModelessDialog(nullptr, 9, nullptr, nullptr);
  OptionsDialogLive = true;
  ApplyPreset(3);
  ApplyPreset(50);
  // With Ultra.ini gone, tier 5 brings up the missing-file error. The three calls thus cover the
  // ordinary box, the unrecognised card's box and the error box.
  ASSERT_EQ(std::remove(host::HostPath(std::wstring(kInstall) + L"Ultra.ini").c_str()), 0);
  ApplyPreset(5);
  ASSERT_EQ(host::ShownMessages().size(), 3u);
  for (const auto& shown : host::ShownMessages()) EXPECT_EQ(shown.owner, OptionsDialog);

  // The same three calls again with the flag cleared; Ultra.ini is still missing, so message 5 is
  // the error box once more.
  platform::DestroyWindowNow(OptionsDialog);
  OptionsDialogLive = false;
  ApplyPreset(3);
  ApplyPreset(50);
  ApplyPreset(5);
  ASSERT_EQ(host::ShownMessages().size(), 6u);
  for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(host::ShownMessages()[i].owner, nullptr);
}

TEST_F(Presets, AMissingPresetFileChangesNothingAndSaysSo) {
  // Tiers 1 and 50 both read Low.ini, so one removal covers both.
  std::remove(host::HostPath(std::wstring(kInstall) + L"Low.ini").c_str());
  for (PresetTier tier : {1, 50}) {
    // Values that would be lost if ApplyPreset reset or loaded the settings before it found that
    // the file is missing.
    DisplaySettings = {};
    DisplaySettings.maxAnisotropy = 12;
    AdvancedSettings.textureQuality = 3;
    ApplyPreset(tier);
    EXPECT_EQ(Prefs(), kPlayerPrefs) << tier;
    EXPECT_EQ(DisplaySettings.maxAnisotropy, 12u) << tier;
    EXPECT_EQ(DisplaySettings.antiAliasing, 0) << tier;
    EXPECT_EQ(AdvancedSettings.textureQuality, 3) << tier;
    EXPECT_EQ(CurrentIniPath, L"C:\\elsewhere.ini") << tier;
    ASSERT_FALSE(host::ShownMessages().empty()) << tier;
    const auto& shown = host::ShownMessages().back();
    EXPECT_EQ(shown.text, L"Unable to find an INI file.  Please reinstall Quorvex 4.");
    EXPECT_EQ(shown.caption, L"Error");
    EXPECT_EQ(shown.flags, platform::kMessageBoxOk);
  }
  EXPECT_EQ(host::ShownMessages().size(), 2u);
}

TEST_F(Presets, AppliesOddPresetFilesAsTheyRead) {
  // 4294967297 is 2 to the 32nd plus 1, so in 32 bits it comes out as 1. A level that is missing
  // or not a number gives 0, and a missing sAntiAliasing gives an empty text.
  struct Case {
    const char* name;
    std::string bytes;
    const char* anisotropy;
    const char* antiAliasing;
  } cases[] = {
      {"missing keys read as their defaults", "[Display]\r\nsAntiAliasing=FXAA\r\n", "0", "FXAA"},
      {"text where a number belongs", "[Display]\r\niMaxAnisotropy=many\r\n", "0", ""},
      {"a huge number wraps", "[Display]\r\niMaxAnisotropy=4294967297\r\n", "1", ""},
      {"an empty file", "", "0", ""},
      {"UTF-16 with its byte-order mark",
       std::string("\xFF\xFE", 2) + [] {
         // Makes UTF-16 little-endian from ASCII by putting a zero byte after each character,
         // which fits the FF FE mark in front.
         std::string wide;
         for (char ch : std::string("[Display]\r\niMaxAnisotropy=8\r\nsAntiAliasing=TAA\r\n"))
           wide += ch, wide += '\0';
         return wide;
       }(),
       "8", "TAA"},
  };
  // The preferences are not restored between cases, so the empty sAntiAliasing of the second case
  // also proves that the FXAA of the first was overwritten.
  for (const Case& c : cases) {
    host::WriteFile(std::wstring(kInstall) + L"High.ini", c.bytes);
    ApplyPreset(3);
    EXPECT_EQ(Key(Prefs(), "iMaxAnisotropy"), c.anisotropy) << c.name;
    EXPECT_EQ(Key(Prefs(), "sAntiAliasing"), c.antiAliasing) << c.name;
    EXPECT_EQ(host::ShownMessages().back().text, L"s20") << c.name;
  }
}

// Step 15 of the panel: the graphics check after the panel is shown.
class GraphicsCheck : public Presets {
 protected:
  // The device name and id match no known card, which leads to tier 50 and Low.ini. The adapter's
  // description is a separate text: it is the one stored as sD3DDevice.
  void SetUp() override {
    Presets::SetUp();
    host::SetStringResource(10060, L"s60");
    host::SetStringResource(10061, L"s61");
    CurrentIniPath = kPrefs;
    host::SetDisplayDevices({{L"Unknown card", 4, L"PCI\\VEN_1234&DEV_ABCD&SUBSYS_0"}});
    host::ScriptedAdapter adapter;
    adapter.description = "Test Adapter";
    host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
    host::SetDesktopSize(1920, 1080);
  }
  static std::vector<std::wstring> Captions() {
    std::vector<std::wstring> captions;
    for (const auto& shown : host::ShownMessages()) captions.push_back(shown.caption);
    return captions;
  }
};

TEST_F(GraphicsCheck, AFirstStartDetectsAppliesAndReleasesTheRuntime) {
  CreateMainPanel();
  // s60 is the box before detection; s65 is the caption ApplyPreset uses for tier 50.
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"s60", L"s65"}));
  EXPECT_EQ(host::ShownMessages()[0].owner, MainWindow);
  EXPECT_TRUE(platform::IsWindowShown(MainWindow));
  const std::string prefs = Prefs();
  EXPECT_EQ(Key(prefs, "sD3DDevice"), "\"Test Adapter\"");
  EXPECT_EQ(Key(prefs, "iMaxAnisotropy"), "2");
  EXPECT_EQ(Key(prefs, "iSize W"), "1920");
  EXPECT_EQ(Key(prefs, "iSize H"), "1080");
  EXPECT_EQ(Key(prefs, "bFull Screen"), "1");
  EXPECT_EQ(host::Direct3DObjectsLive(), 0);
  EXPECT_EQ(host::Direct3DLibrariesLoaded(), 0);
  EXPECT_EQ(Direct3DModule, nullptr);
}

TEST_F(GraphicsCheck, TheSameCardAgainShowsNothingAndChangesNothing) {
  // The stored name equals the scripted adapter's description, so the card counts as known and the
  // level 12 must stay.
  host::WriteFile(kPrefs, "[Display]\r\nsD3DDevice=\"Test Adapter\"\r\niMaxAnisotropy=12\r\n");
  CreateMainPanel();
  EXPECT_TRUE(host::ShownMessages().empty());
  EXPECT_EQ(Prefs(), "[Display]\r\nsD3DDevice=\"Test Adapter\"\r\niMaxAnisotropy=12\r\n");
  EXPECT_EQ(host::Direct3DLibrariesLoaded(), 0);
}

TEST_F(GraphicsCheck, WithoutDirect3DNothingIsChecked) {
  for (auto runtime : {host::Direct3DRuntime::Missing, host::Direct3DRuntime::NoEntry,
                       host::Direct3DRuntime::NoObject}) {
    // SetUp installs a working runtime, so the broken one has to be set after it.
    host::Reset();
    SetUp();
    host::SetDirect3D(runtime, {});
    CreateMainPanel();
    EXPECT_TRUE(host::ShownMessages().empty()) << static_cast<int>(runtime);
    EXPECT_EQ(Prefs(), kPlayerPrefs) << static_cast<int>(runtime);
    EXPECT_EQ(host::Direct3DLibrariesLoaded(), 0) << static_cast<int>(runtime);
    EXPECT_TRUE(platform::IsWindowShown(MainWindow));
  }
}

// Without a registration there is no install to take a preset from: a working runtime
// and a new card change nothing.
TEST_F(GraphicsCheck, AnUnregisteredInstallIsNotChecked) {
  // The qualification is needed because Presets::Key, which takes two arguments, hides the base
  // class's Key.
  ASSERT_EQ(platform::RegistryDeleteKey(LauncherTest::Key()), 0);
  host::SetAdministrator(false);
  host::SetElevation(host::Elevation::Decline);
  CreateMainPanel();
  EXPECT_TRUE(host::ShownMessages().empty());
  EXPECT_EQ(Prefs(), kPlayerPrefs);
  // The check stops before the adapter is asked for anything.
  EXPECT_EQ(host::AdapterCapsQueries(), 0);
  EXPECT_EQ(host::Direct3DLibrariesLoaded(), 0);
  EXPECT_TRUE(platform::IsWindowShown(MainWindow));
}

// A first start whose preset file is missing: the card is recorded, as a start that
// quits during the detection records it, and nothing of the detection is written.
TEST_F(GraphicsCheck, AMissingPresetLeavesOnlyTheNewCardStored) {
  // The unknown card gets tier 50, which takes its values from Low.ini.
  std::remove(host::HostPath(std::wstring(kInstall) + L"Low.ini").c_str());
  CreateMainPanel();
  ASSERT_EQ(host::ShownMessages().size(), 2u);
  EXPECT_EQ(host::ShownMessages()[1].text, L"Unable to find an INI file.  Please reinstall Quorvex 4.");
  EXPECT_EQ(host::ShownMessages()[1].owner, nullptr);
  EXPECT_EQ(Prefs(), "[Display]\r\niMaxAnisotropy=12\r\nsD3DDevice=\"Test Adapter\"\r\n");
}

TEST_F(GraphicsCheck, AQuitRequestDuringDetectionKeepsTheNewCardStored) {
  // The single-instance check posts nothing here; a quit waiting before the check stands
  // for the player ending the launcher while the first box is up.
  platform::PostQuit(0);
  CreateMainPanel();
  // The waiting quit makes the recognition give up, so no preset is applied and the s65 box does
  // not appear.
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"s60"}));
  EXPECT_EQ(Prefs(), "[Display]\r\niMaxAnisotropy=12\r\nsD3DDevice=\"Test Adapter\"\r\n");
}

}  // namespace
