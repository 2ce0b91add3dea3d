#pragma once
// A fresh stand-in and fresh process-wide state for every unit test.
#include <gtest/gtest.h>

#include <string>

#include "app/install.h"
#include "app/main_panel.h"
#include "app/shell_state.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "advanced/advanced_settings.h"
#include "advanced/advanced_sheet.h"
#include "display/direct3d.h"
#include "locale/strings.h"
#include "locale/text.h"
#include "options/display_settings.h"
#include "options/options_dialog.h"
#include "platform/host/control.h"
#include "settings/ini_batch.h"
#include "settings/ini_files.h"
#include "tests/launcher_state.h"
#include "tests/unit/source_files.h"

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Reset();
    host::ClearStringResources();
    ResetLauncherState();
  }

  static std::wstring Key() { return kTestInstallKey; }

  // Registers an install folder that exists in the stand-in.
  static void RegisterInstall(const std::wstring& folder = L"C:\\Games\\Q4\\") {
    RegisterTestInstall(folder);
  }

  // Without a default game INI a registered start ends at the INI bootstrap.
 public:
  static void PutDefaultGameIni(const std::wstring& folder = L"C:\\Games\\Q4\\") {
    host::WriteFile(folder + L"Quorvex4_default.ini", "[General]\r\nsLanguage=EN\r\n");
  }

  // The demo's default game INI, preferences template and four presets.
  static void PutDemoInstall(const std::wstring& folder = L"C:\\Games\\Q4\\") {
    for (const wchar_t* name : {L"Quorvex4_default.ini", L"Low.ini", L"Medium.ini", L"High.ini",
                                L"Ultra.ini", L"Quorvex4\\Quorvex4Prefs.ini"}) {
      std::string relative = "demo/";
      for (const wchar_t* c = name; *c; ++c) relative += *c == L'\\' ? '/' : static_cast<char>(*c);
      host::WriteFile(folder + name, SourceFile(relative));
    }
  }

 protected:

  // Runs code that may end the process; returns the exit code or -1 when it returned.
  template <typename F>
  static int ExitCodeOf(F&& body) {
    try {
      body();
    } catch (const host::ProcessExit& exit) {
      return static_cast<int>(exit.code);
    }
    return -1;
  }
};
