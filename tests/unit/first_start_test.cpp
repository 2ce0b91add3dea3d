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
    for (int n : {60, 61, 65, 66}) host::SetStringResource(10000 + n, L"s" + std::to_wstring(n));
  }
};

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

}  // namespace
