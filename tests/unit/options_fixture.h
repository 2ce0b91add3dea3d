#pragma once
// The Options dialog in the stand-in: texts of block 0, a 1920x1080 desktop, an adapter
// with anisotropy up to 16, a window standing for the panel, and the preferences INI.
#include <string>
#include <vector>

#include "locale/strings.h"
#include "options/display_settings.h"
#include "options/options_dialog.h"
#include "options/resolution_lists.h"
#include "platform/controls.h"
#include "platform/host/dialog_input.h"
#include "platform/windows_ui.h"
#include "settings/ini_files.h"
#include "tests/unit/fixture.h"

// What the preferences INI holds of the display keys.
struct StoredDisplay {
  int width = 1920, height = 1080;
  bool fullScreen = true;
  bool borderless = false;
  const char* antiAliasing = "";
  unsigned maxAnisotropy = 1;
};

class OptionsTest : public LauncherTest {
 protected:
  static constexpr const wchar_t* kPrefsFolder = L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\";

  void SetUp() override {
    LauncherTest::SetUp();
    SetTexts(0);
    host::SetDesktopSize(1920, 1080);
    host::ScriptedAdapter adapter;
    adapter.description = "Test adapter";
    adapter.maxAnisotropy = 16;
    host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
    host::MakeFolders(kPrefsFolder);
    CurrentIniPath = std::wstring(kPrefsFolder) + L"Quorvex4Prefs.ini";
    panel = platform::CreateModelessDialog(nullptr, 9, nullptr, nullptr);
    ASSERT_NE(panel, nullptr);
    MainWindow = panel;
  }

  // Block 0 is English here; block 3 marks its texts so that a test sees the block used.
  static std::wstring TextOf(int block, int n) {
    std::wstring text;
    switch (n) {
      case 22: text = L"Options"; break;
      case 24: text = block == 0 ? L"x" : L" samples"; break;
      case 26: text = L" [Letterbox]"; break;
      case 28: text = L"Widescreen"; break;
      case 35: text = L"FXAA (low)"; break;
      case 36: text = L"TAA (best quality)"; break;
      case 37: text = L"Off (best performance)"; break;
      default: text = L"text " + std::to_wstring(n); break;
    }
    return block == 0 ? text : L"[" + std::to_wstring(block) + L"] " + text;
  }
  static void SetTexts(int block) {
    for (int n = 0; n < TEXTS_PER_BLOCK; ++n)
      host::SetStringResource(static_cast<unsigned>(10000 + 1000 * block + n), TextOf(block, n));
  }

  // Writes the keys, and puts into DisplaySettings what reading them gives, so that the
  // dialog opens on these values also while the INI reading is not in.
  void Store(const StoredDisplay& s) {
    // The adapter recorded as the present one: no detection at the panel's creation.
    std::string ini = "[Display]\r\nsD3DDevice=\"Test adapter\"\r\n";
    ini += "iSize W=" + std::to_string(s.width) + "\r\n";
    ini += "iSize H=" + std::to_string(s.height) + "\r\n";
    ini += std::string("bFull Screen=") + (s.fullScreen ? "1" : "0") + "\r\n";
    ini += std::string("bBorderless=") + (s.borderless ? "1" : "0") + "\r\n";
    ini += std::string("sAntiAliasing=") + s.antiAliasing + "\r\n";
    ini += "iMaxAnisotropy=" + std::to_string(s.maxAnisotropy) + "\r\n";
    host::WriteFile(CurrentIniPath, ini);
    DisplaySettings.width = s.width;
    DisplaySettings.height = s.height;
    DisplaySettings.fullScreen = s.fullScreen;
    DisplaySettings.borderless = s.fullScreen || s.borderless;
    const std::string aa = s.antiAliasing;
    DisplaySettings.antiAliasing = aa == "FXAA" ? 1 : aa == "TAA" ? 2 : 0;
    DisplaySettings.maxAnisotropy = s.maxAnisotropy;
  }

  void Open() {
    OpenOptionsDialog();
    dialog = OptionsDialog;
    ASSERT_NE(dialog, nullptr);
  }
  platform::WindowHandle Item(int id) { return platform::DialogItem(dialog, id); }
  std::vector<std::wstring> Entries(int id) {
    std::vector<std::wstring> entries;
    const platform::WindowHandle list = Item(id);
    for (int i = 0; i < platform::ListCount(list); ++i) entries.push_back(platform::ListItemText(list, i));
    return entries;
  }
  int Selected(int id) { return platform::ListSelectedIndex(Item(id)); }
  std::wstring SelectedText(int id) { return platform::ListItemText(Item(id), Selected(id)); }
  bool Checked(int id) { return platform::IsChecked(Item(id)); }
  bool Enabled(int id) { return platform::IsEnabled(Item(id)); }
  void Click(int id) { ASSERT_TRUE(host::ClickControl(Item(id))); }
  void Pick(int id, const std::wstring& text) {
    const auto entries = Entries(id);
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == text) {
        ASSERT_TRUE(host::PickListEntry(Item(id), static_cast<int>(i)));
        return;
      }
    FAIL() << "no such entry in list " << id;
  }
  std::pair<int, int> Size() const { return {DisplaySettings.width, DisplaySettings.height}; }
  bool DialogAlive() {
    for (platform::WindowHandle window : host::TopLevelWindows())
      if (window == dialog) return true;
    return false;
  }

  platform::WindowHandle panel = nullptr;
  platform::WindowHandle dialog = nullptr;
};

using EntryList = std::vector<std::wstring>;
using WxH = std::pair<int, int>;
