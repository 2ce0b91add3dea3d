// sheet_preview LANGUAGE PAGE: the launcher's advanced sheet, with the launcher's own
// resources and feature code, opened over a plain window that stands where the Options
// dialog would, in text block LANGUAGE with page PAGE (0 or 1) selected; sheet_controls
// finds its parts. When the sheet closes it writes sheet_result.txt into its current
// folder: "open 0|1", "gone 0|1" (the sheet's window destroyed), then "name value" per
// field of the record, and ends with 0.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "advanced/advanced_settings.h"
#include "advanced/advanced_sheet.h"
#include "app/shell_state.h"
#include "display/direct3d.h"
#include "locale/strings.h"
#include "options/options_dialog.h"
#include "settings/ini_files.h"

namespace {

void WriteResult(bool gone) {
  FILE* out = std::fopen("sheet_result.txt", "w");
  if (!out) return;
  std::fprintf(out, "open %d\ngone %d\n", AdvancedSheetOpen ? 1 : 0, gone ? 1 : 0);
  ForEachAdvancedField(AdvancedSettings, [out](const char* name, const auto& value) {
    std::fprintf(out, "%s %.4f\n", name, static_cast<double>(value));
  });
  std::fclose(out);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ModuleInstance = instance;
  GameRegistryName = L"Quorvex4";
  GameExecutableName = L"Quorvex4";
  GameDisplayName = L"Quorvex 4";
  LanguageIndex = __argc > 1 ? std::atoi(__argv[1]) : 0;
  const int page = __argc > 2 ? std::atoi(__argv[2]) : 0;
  DeleteFileW(L"sheet_result.txt");

  OpenDirect3D();
  CurrentIniPath = PrefsIniPath();
  ReadAdvancedSettings();
  // Where the Options dialog would stand.
  HWND owner = CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Options stand-in",
                               WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 120, 460, 320, nullptr,
                               nullptr, instance, nullptr);
  OptionsDialog = owner;
  MainWindow = owner;
  OpenAdvancedSheet();
  if (!AdvancedSheetOpen) return 3;
  if (page) PropSheet_SetCurSel(static_cast<HWND>(AdvancedSheet), nullptr, page);
  UpdateWindow(static_cast<HWND>(AdvancedSheet));

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    if (!AdvancedSheetOpen) break;
  }
  // A closed sheet goes away as the loop runs on; five seconds at most. After the quit
  // request the sheet is still open and stays.
  HWND sheet = static_cast<HWND>(AdvancedSheet);
  for (int waited = 0; !AdvancedSheetOpen && IsWindow(sheet) && waited < 5000; waited += 10) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
  WriteResult(IsWindow(sheet) == FALSE);
  CloseDirect3D();
  return 0;
}
