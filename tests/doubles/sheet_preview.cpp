// sheet_preview LANGUAGE PAGE: the launcher's advanced sheet, with the launcher's own
// resources and feature code, opened over a plain window that stands where the Options
// dialog would, in text block LANGUAGE with page PAGE (0 or 1) selected.
// Once the sheet is up it writes sheet_controls.txt into its current folder, in screen
// coordinates: "owner 0 L T R B", "sheet 0 L T R B", "control ID L T R B" (the OK button
// is control 1; "hidden" for a control hidden itself), "tab INDEX L T R B",
// "item ID HEIGHT ENTRIES" for lists, "thumb ID L T R B" and "channel ID L T R B" for
// sliders, "close X Y". When the sheet closes it writes sheet_result.txt: "open 0|1",
// "gone 0|1" (the sheet's window destroyed), then "name value" per field of the record,
// and ends with 0.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "advanced/advanced_settings.h"
#include "advanced/advanced_sheet.h"
#include "app/startup.h"
#include "display/direct3d.h"
#include "locale/strings.h"
#include "options/options_dialog.h"
#include "settings/ini_files.h"

namespace {

void Line(FILE* out, const char* kind, long id, const RECT& r) {
  std::fprintf(out, "%s %ld %ld %ld %ld %ld\n", kind, id, r.left, r.top, r.right, r.bottom);
}

void ScreenRect(HWND window, const RECT& client, RECT& screen) {
  screen = client;
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&screen), 2);
}

void WriteControls() {
  FILE* out = std::fopen("sheet_controls.tmp", "w");
  if (!out) return;
  HWND sheet = static_cast<HWND>(AdvancedSheet);
  RECT r;
  GetWindowRect(static_cast<HWND>(OptionsDialog), &r);
  Line(out, "owner", 0, r);
  GetWindowRect(sheet, &r);
  Line(out, "sheet", 0, r);
  const int ids[] = {1,    1051, 1062, 1067, 1064, 1097, 1094, 1068, 1069, 1071, 1099, 1101,
                     1104, 1102, 1103, 1155, 1054, 1154, 1156, 1135, 1137, 1075};
  for (int id : ids) {
    HWND control = id == 1 ? GetDlgItem(sheet, 1) : static_cast<HWND>(FindSheetControl(id));
    if (!control) continue;
    GetWindowRect(control, &r);
    // Hidden itself, not merely on the page that is not selected.
    Line(out, (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) ? "control" : "hidden", id, r);
    wchar_t type[64] = {};
    GetClassNameW(control, type, 64);
    if (_wcsicmp(type, L"ComboBox") == 0) {
      std::fprintf(out, "item %d %ld %ld\n", id,
                   static_cast<long>(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0)),
                   static_cast<long>(SendMessageW(control, CB_GETCOUNT, 0, 0)));
    } else if (_wcsicmp(type, TRACKBAR_CLASSW) == 0) {
      RECT part;
      SendMessageW(control, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&part));
      ScreenRect(control, part, r);
      Line(out, "thumb", id, r);
      SendMessageW(control, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&part));
      ScreenRect(control, part, r);
      Line(out, "channel", id, r);
    }
  }
  HWND tabs = PropSheet_GetTabControl(sheet);
  for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) {
    RECT item;
    TabCtrl_GetItemRect(tabs, i, &item);
    ScreenRect(tabs, item, r);
    Line(out, "tab", i, r);
  }
  // The close box, found as the window itself reports it.
  GetWindowRect(sheet, &r);
  for (long y = r.top; y < r.top + 40; ++y)
    for (long x = r.right - 1; x > r.right - 60; --x)
      if (SendMessageW(sheet, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        std::fprintf(out, "close %ld %ld\n", x - 3, y + 3);
        y = r.top + 40;
        break;
      }
  std::fclose(out);
  // Whole or nothing for the reader.
  MoveFileExW(L"sheet_controls.tmp", L"sheet_controls.txt", MOVEFILE_REPLACE_EXISTING);
}

void WriteResult(bool gone) {
  FILE* out = std::fopen("sheet_result.txt", "w");
  if (!out) return;
  const AdvancedSettingsRecord& a = AdvancedSettings;
  std::fprintf(out, "open %d\ngone %d\n", AdvancedSheetOpen ? 1 : 0, gone ? 1 : 0);
  std::fprintf(out, "textureQuality %d\nshadowQuality %d\nshadowDistance %d\n", a.textureQuality,
               a.shadowQuality, a.shadowDistance);
  std::fprintf(out, "decalQuantity %d\nlightingQuality %d\ngodraysQuality %d\n", a.decalQuantity,
               a.lightingQuality, a.godraysQuality);
  std::fprintf(out, "depthOfField %d\nambientOcclusion %d\nweaponDebris %d\n", a.depthOfField,
               a.ambientOcclusion, a.weaponDebris);
  std::fprintf(out, "distantObjectDetail %d\nobjectDetailFade %d\n", a.distantObjectDetail,
               a.objectDetailFade);
  std::fprintf(out, "screenSpaceReflections %d\nwetness %d\nrainOcclusion %d\n",
               a.screenSpaceReflections, a.wetness, a.rainOcclusion);
  std::fprintf(out, "motionBlur %d\nlensFlare %d\n", a.motionBlur, a.lensFlare);
  std::fprintf(out, "grassFade %u\nactorFade %.4f\nitemFade %.4f\nobjectFade %.4f\n", a.grassFade,
               a.actorFade, a.itemFade, a.objectFade);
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
  DeleteFileW(L"sheet_controls.txt");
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
  WriteControls();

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
