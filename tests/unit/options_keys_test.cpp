// The Options dialog with the display keys, the adapter's modes, the presets, the
// detection and the advanced sheet.
#include <cstdio>
#include <cstring>

#include "advanced/advanced_sheet.h"
#include "display/presets.h"
#include "platform/direct3d.h"
#include "tests/unit/options_fixture.h"

namespace {

using OptionsKeys = OptionsTest;

std::string Prefs(const std::wstring& path) { return host::ReadFile(path).value_or(""); }
bool Holds(const std::string& ini, const std::string& line) {
  return ini.find(line + "\r\n") != std::string::npos;
}

platform::AdapterMode Mode(std::uint32_t width, std::uint32_t height) {
  return {width, height, 60, platform::kFormatX8R8G8B8};
}

TEST_F(OptionsKeys, APreferencesFileWithoutTheKeysShows800x500) {
  host::WriteFile(CurrentIniPath, "");
  Open();
  EXPECT_FALSE(DisplaySettings.fullScreen);
  EXPECT_EQ(DisplaySettings.aspect, Aspect16x10);
  EXPECT_EQ(SelectedText(kResolutionListId), L"800x500");
  EXPECT_EQ(Size(), (WxH{800, 500}));
  EXPECT_EQ(DisplaySettings.maxAnisotropy, 1u);
}

TEST_F(OptionsKeys, OkWritesTheWindowedSizeAndEveryDisplayKey) {
  Store({1920, 1080, true});
  Open();
  Click(kWindowedBoxId);
  Pick(kResolutionListId, L"1280x720");
  Click(kOptionsOkId);
  const std::string ini = Prefs(CurrentIniPath);
  for (const char* line : {"bFull Screen=0", "iSize W=1280", "iSize H=720", "iAdapter=0",
                           "iPresentInterval=1", "bBorderless=1", "sAntiAliasing=",
                           "iMaxAnisotropy=1", "uLastAspectRatio=1"}) {
    EXPECT_TRUE(Holds(ini, line)) << line << " in " << ini;
  }
}

TEST_F(OptionsKeys, FullScreenEntriesComeFromTheAdaptersModes) {
  struct Case {
    const char* name;
    WxH desktop;
    std::vector<platform::AdapterMode> modes;
    WxH stored;
    EntryList entries;
    WxH size;
  };
  const Case cases[] = {
      {"16:9 letterboxed on a 16:10 desktop", {1920, 1200},
       {Mode(1440, 900), Mode(1680, 1050), Mode(1920, 1200)}, {1920, 1080},
       {L"1440x810 [Letterbox]", L"1680x945 [Letterbox]", L"1920x1080 [Letterbox]"}, {1920, 1080}},
      {"1024x576 is below 600 high", {1920, 1080},
       {Mode(1024, 576), Mode(1280, 720), Mode(1920, 1080)}, {1920, 1080},
       {L"1280x720", L"1920x1080"}, {1920, 1080}},
      {"640x400 is below 800 wide", {1920, 1200},
       {Mode(640, 400), Mode(1280, 800), Mode(1920, 1200)}, {1280, 800},
       {L"1280x800", L"1920x1200"}, {1280, 800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::SetDesktopSize(c.desktop.first, c.desktop.second);
    host::Adapter().modes = c.modes;
    Store({c.stored.first, c.stored.second, true});
    Open();
    EXPECT_EQ(Entries(kResolutionListId), c.entries);
    EXPECT_EQ(Size(), c.size);
    Click(kOptionsCancelId);
  }
}

TEST_F(OptionsKeys, AStoredFullScreenOnA1280x1024DesktopOpensWindowed) {
  host::SetDesktopSize(1280, 1024);
  Store({1280, 1024, true});
  Open();
  EXPECT_TRUE(Checked(kWindowedBoxId));
  EXPECT_FALSE(Enabled(kWindowedBoxId));
  EXPECT_TRUE(Enabled(kAspectListId));
  Click(kOptionsOkId);
  EXPECT_TRUE(Holds(Prefs(CurrentIniPath), "bFull Screen=0"));
}

TEST_F(OptionsKeys, MediumWritesAtOnceAndCancelKeepsIt) {
  RegisterInstall();
  host::WriteFile(L"C:\\Games\\Q4\\Medium.ini",
                  "[Display]\r\niMaxAnisotropy=8\r\nsAntiAliasing=TAA\r\n");
  Store({1280, 720, false});
  Open();
  Click(kMediumButtonId);
  const std::string afterMedium = Prefs(CurrentIniPath);
  EXPECT_TRUE(Holds(afterMedium, "iMaxAnisotropy=8"));
  EXPECT_TRUE(Holds(afterMedium, "sAntiAliasing=TAA"));
  EXPECT_TRUE(Holds(afterMedium, "iSize W=1280"));
  EXPECT_FALSE(host::ShownMessages().empty());
  EXPECT_EQ(SelectedText(kAnisotropyListId), L"8x");  // the refreshed dialog shows it
  Click(kOptionsCancelId);
  EXPECT_EQ(Prefs(CurrentIniPath), afterMedium);
}

class DefaultButton : public OptionsKeys {
 protected:
  void SetUp() override {
    OptionsKeys::SetUp();
    RegisterInstall();
    for (const wchar_t* preset : {L"Low", L"Medium", L"High", L"Ultra"})
      host::WriteFile(L"C:\\Games\\Q4\\" + std::wstring(preset) + L".ini",
                      "[Display]\r\niMaxAnisotropy=4\r\n");
    Store({1280, 720, false});
    Open();
    OptionsDialogOpen = true;  // as the panel sets it
  }
};

TEST_F(DefaultButton, RunsTheDetectionWithItsMessagesOwnedByTheDialog) {
  Click(kDefaultButtonId);
  EXPECT_FALSE(OptionsBusy);
  ASSERT_FALSE(host::ShownMessages().empty());
  EXPECT_EQ(host::ShownMessages().front().caption, TextOf(0, 60));
  EXPECT_EQ(host::ShownMessages().front().owner, dialog);
  EXPECT_TRUE(Holds(Prefs(CurrentIniPath), "iMaxAnisotropy=4"));
  EXPECT_TRUE(DialogAlive());
}

// The detection lets one waiting message through after its first box: the dialog
// ignores it then, even a Cancel.
TEST_F(DefaultButton, TheDialogIgnoresWhatArrivesDuringTheDetection) {
  ASSERT_TRUE(platform::PostWindowMessage(dialog, platform::kMessageCommand,
                                          platform::PackCommand(kOptionsCancelId, 0), 0));
  Click(kDefaultButtonId);
  EXPECT_TRUE(DialogAlive());
  EXPECT_EQ(MainWindow, dialog);
  EXPECT_TRUE(OptionsDialogOpen);
}

// Something destroys the dialog while the detection runs: the detection finishes with
// Direct3D, then the end follows, once.
std::intptr_t DestroysTheOptionsDialog(platform::WindowHandle, unsigned message, std::uintptr_t,
                                       std::intptr_t) {
  if (message == platform::kMessageUser) platform::DestroyWindowNow(OptionsDialog);
  return 0;
}

TEST_F(DefaultButton, ADestroyDuringTheDetectionEndsTheDialogAfterIt) {
  const platform::WindowHandle other =
      platform::CreateModelessDialog(nullptr, 9, nullptr, DestroysTheOptionsDialog);
  ASSERT_TRUE(platform::PostWindowMessage(other, platform::kMessageUser, 0, 0));
  AdvancedSheetOpen = true;
  Click(kDefaultButtonId);
  EXPECT_FALSE(DialogAlive());
  EXPECT_FALSE(OptionsBusy);
  EXPECT_FALSE(OptionsDestroyedWhileBusy);
  EXPECT_FALSE(OptionsDialogOpen);
  EXPECT_FALSE(AdvancedSheetOpen);
  EXPECT_EQ(MainWindow, panel);
  EXPECT_EQ(host::Direct3DLibrariesLoaded(), 0);
  EXPECT_EQ(host::Direct3DObjectsLive(), 0);
  // The preset was still applied, into the preferences INI, and said so without an owner:
  // the dialog that would own its box is gone.
  EXPECT_TRUE(Holds(Prefs(CurrentIniPath), "iMaxAnisotropy=4"));
  ASSERT_FALSE(host::ShownMessages().empty());
  EXPECT_EQ(host::ShownMessages().back().caption, TextOf(0, 65));
  EXPECT_EQ(host::ShownMessages().back().owner, nullptr);
}

// The detection's preset file is missing: the dialog keeps showing what it showed, and
// OK writes just that, not the detected size and mode nobody saw.
TEST_F(DefaultButton, WithoutThePresetFileTheDialogAndOkKeepTheShownValues) {
  std::remove(host::HostPath(L"C:\\Games\\Q4\\Low.ini").c_str());
  const std::string before = Prefs(CurrentIniPath);
  Click(kDefaultButtonId);
  ASSERT_FALSE(host::ShownMessages().empty());
  EXPECT_EQ(host::ShownMessages().back().text,
            L"Unable to find an INI file.  Please reinstall Quorvex 4.");
  EXPECT_EQ(Prefs(CurrentIniPath), before);
  EXPECT_TRUE(Checked(kWindowedBoxId));
  EXPECT_EQ(SelectedText(kResolutionListId), L"1280x720");
  Click(kOptionsOkId);
  const std::string written = Prefs(CurrentIniPath);
  for (const char* line : {"bFull Screen=0", "iSize W=1280", "iSize H=720"})
    EXPECT_TRUE(Holds(written, line)) << line << " in " << written;
}

// Each preset button applies its tier: the preferences INI takes that file's value.
TEST_F(OptionsKeys, EveryPresetButtonAppliesItsOwnFile) {
  RegisterInstall();
  const std::pair<int, const char*> buttons[] = {
      {kLowButtonId, "Low"}, {kMediumButtonId, "Medium"}, {kHighButtonId, "High"},
      {kUltraButtonId, "Ultra"}};
  int level = 2;
  for (const auto& [id, file] : buttons) {
    host::WriteFile(L"C:\\Games\\Q4\\" + std::wstring(file, file + std::strlen(file)) + L".ini",
                    "[Display]\r\niMaxAnisotropy=" + std::to_string(level) + "\r\n");
    level *= 2;
  }
  Store({1280, 720, false});
  Open();
  level = 2;
  for (const auto& [id, file] : buttons) {
    SCOPED_TRACE(file);
    Click(id);
    EXPECT_TRUE(Holds(Prefs(CurrentIniPath), "iMaxAnisotropy=" + std::to_string(level)));
    level *= 2;
  }
}

// A preset asking for more anisotropy than the adapter has: the file takes the preset's
// value at once, the dialog and the record the adapter's highest, and OK writes that.
TEST_F(OptionsKeys, APresetAboveTheAdaptersAnisotropyKeepsTheAdaptersHighest) {
  RegisterInstall();
  host::Adapter().maxAnisotropy = 4;
  host::WriteFile(L"C:\\Games\\Q4\\Medium.ini", "[Display]\r\niMaxAnisotropy=16\r\n");
  Store({1280, 720, false});
  Open();
  Click(kMediumButtonId);
  EXPECT_TRUE(Holds(Prefs(CurrentIniPath), "iMaxAnisotropy=16"));
  EXPECT_EQ(DisplaySettings.maxAnisotropy, 4u);
  EXPECT_EQ(SelectedText(kAnisotropyListId), L"4x");
  Click(kOptionsOkId);
  EXPECT_TRUE(Holds(Prefs(CurrentIniPath), "iMaxAnisotropy=4"));
}

// Without a usable runtime the dialog still works: no full-screen sizes, anisotropy off
// only, and the sheet as for a card of no known vendor. Failing caps take only the
// anisotropy away.
TEST_F(OptionsKeys, WithoutDirect3DTheDialogOffersWhatNeedsNoAdapter) {
  constexpr int kAmbientOcclusion = 1069, kWeaponDebris = 1071, kAdvanced = 1038;
  struct Case {
    const char* what;
    host::Direct3DRuntime runtime;
    bool capsFail;
    std::size_t fullScreenEntries;
  } cases[] = {
      {"no library", host::Direct3DRuntime::Missing, false, 0},
      {"no entry", host::Direct3DRuntime::NoEntry, false, 0},
      {"no object", host::Direct3DRuntime::NoObject, false, 0},
      {"caps fail", host::Direct3DRuntime::Works, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    RegisterInstall();
    host::ScriptedAdapter adapter;
    adapter.description = "Test adapter";
    adapter.vendorId = 0x10DE;
    adapter.maxAnisotropy = 16;
    adapter.capsFail = c.capsFail;
    adapter.modes = {Mode(1920, 1080)};
    host::SetDirect3D(c.runtime, adapter);
    Store({1920, 1080, true, false, "", 8});
    Open();
    EXPECT_EQ(Entries(kResolutionListId).size(), c.fullScreenEntries);
    EXPECT_EQ(Entries(kAnisotropyListId), EntryList{TextOf(0, 37)});
    EXPECT_EQ(DisplaySettings.maxAnisotropy, 1u);
    Click(kAdvanced);
    ASSERT_TRUE(AdvancedSheetOpen);
    const std::size_t occlusion = c.runtime == host::Direct3DRuntime::Works ? 3 : 2;
    EXPECT_EQ(platform::ListCount(FindSheetControl(kAmbientOcclusion)), static_cast<int>(occlusion));
    EXPECT_EQ(platform::IsWindowShown(FindSheetControl(kWeaponDebris)),
              c.runtime == host::Direct3DRuntime::Works);
    Click(kOptionsCancelId);
    EXPECT_EQ(host::Direct3DLibrariesLoaded(), 0);
  }
}

}  // namespace
