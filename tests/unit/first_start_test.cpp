// A first start on the demo install with a card that no table knows, end to end on the
// stand-in: the preferences INI it leaves, key by key, and a second start that leaves it.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "settings/ini_files.h"
#include "tests/unit/fixture.h"

namespace {

class FirstStart : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    RegisterInstall();
    PutDemoInstall();
    host::ScriptedAdapter adapter;
    adapter.description = "Quorvex Unknown Adapter";
    adapter.vendorId = 0x1234;
    host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
    host::SetDisplayDevices({{L"Quorvex Unknown Adapter", 5, L"PCI\\VEN_1234&DEV_1111&SUBSYS_0"}});
    host::SetDesktopSize(1920, 1080);
    for (int n : {18, 19, 20, 21, 23, 60, 61, 65, 66})
      host::SetStringResource(10000 + n, L"s" + std::to_wstring(n));
  }
};

// A card of today, which no table knows: DXGI's adapter by its memory, Ultra's values and
// message, and an everyday start that asks DXGI nothing.
TEST_F(FirstStart, ACardOfTodayGetsItsPresetByItsMemoryAndTheNextStartAsksNothing) {
  platform::GraphicsAdapter card;
  card.description = L"AMD Radeon RX 7900 XTX";
  card.vendorId = 0x1002;
  card.dedicatedVideoMemory = std::uint64_t{16} << 30;
  host::SetGraphicsAdapters(host::Dxgi::Works, {card});
  EXPECT_EQ(LauncherMain(nullptr, "", 1), 0);
  ASSERT_EQ(host::ShownMessages().size(), 2u);
  EXPECT_EQ(host::ShownMessages()[1].caption, L"s23");
  EXPECT_EQ(host::ShownMessages()[1].text, L"s21");
  const std::string prefs = host::ReadFile(PrefsIniPath()).value_or("<none>");
  for (const char* line : {"sAntiAliasing=TAA", "iMaxAnisotropy=16", "iShadowMapResolution=4096"})
    EXPECT_NE(prefs.find(line), std::string::npos) << line << " of Ultra.ini in:\n" << prefs;
  EXPECT_EQ(host::GraphicsAdapterListings(), 1);

  ModuleInstance = nullptr;
  MainWindow = nullptr;
  SingleInstanceMutex = nullptr;
  host::SetMutexExists(false);
  EXPECT_EQ(LauncherMain(nullptr, "", 1), 0);
  EXPECT_EQ(host::ShownMessages().size(), 2u);
  EXPECT_EQ(host::GraphicsAdapterListings(), 1) << "the everyday start asked DXGI";
}

TEST_F(FirstStart, LeavesThePreferencesOfLowAndThenNothingChanges) {
  EXPECT_EQ(LauncherMain(nullptr, "", 1), 0);
  ASSERT_EQ(host::ShownMessages().size(), 2u);
  EXPECT_EQ(host::ShownMessages()[0].caption, L"s60");
  EXPECT_EQ(host::ShownMessages()[1].caption, L"s65");
  const std::string prefs = host::ReadFile(PrefsIniPath()).value_or("<none>");
  EXPECT_EQ(prefs, SourceFile("tests/fixtures/first_start_prefs.ini"));

  // The next start: the same card, no message, not a byte changed.
  ModuleInstance = nullptr;
  MainWindow = nullptr;
  SingleInstanceMutex = nullptr;
  DisplaySettings = {};
  AdvancedSettings = {};
  const std::size_t shownBefore = host::ShownMessages().size();
  host::SetMutexExists(false);
  EXPECT_EQ(LauncherMain(nullptr, "", 1), 0);
  EXPECT_NE(MainWindow, nullptr) << "the second start made its panel";
  EXPECT_EQ(host::ShownMessages().size(), shownBefore);
  EXPECT_EQ(host::ReadFile(PrefsIniPath()).value_or("<none>"), prefs);
}

// "Installed Path" as other installers leave it: the same first start, the same file. An
// empty value means the current folder, as a missing one does; read as a bare name, a
// preset would be looked for in the Windows folder and its defaults written instead.
TEST_F(FirstStart, InstallPathWithoutItsSeparatorOrEmptyFindsTheSameFiles) {
  struct Case {
    const char* what;
    const wchar_t* stored;
    const wchar_t* currentFolder;
  };
  for (const Case& c : {Case{"no separator", L"C:\\Games\\Q4", L"C:\\Launcher"},
                        Case{"forward slash", L"C:\\Games\\Q4/", L"C:\\Launcher"},
                        Case{"empty", L"", L"C:\\Games\\Q4"}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    host::SetRegistryString(Key(), L"Installed Path", c.stored);
    host::SetCurrentFolderPath(c.currentFolder);
    if (ExitCodeOf([] { LauncherMain(nullptr, "", 1); }) != -1) {
      ADD_FAILURE() << "the start ended: it found no INI file";
      continue;
    }
    EXPECT_EQ(host::ShownMessages().size(), 2u);
    EXPECT_EQ(host::ReadFile(PrefsIniPath()).value_or("<none>"),
              SourceFile("tests/fixtures/first_start_prefs.ini"));
    EXPECT_EQ(host::RegistryString(Key(), L"Installed Path"), c.stored) << "left as it was";
  }
}

}  // namespace
