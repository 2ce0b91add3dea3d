// accessibility_probe [BLOCK]: what a screen reader reads of the launcher's windows, made
// here from the launcher beside this program by the launcher's own code, in text block
// BLOCK (0, English, unless given): the Options dialog (Windowed ticked and focused, one
// size in the size list), both pages of the advanced sheet (Wetness ticked, the object
// fade at 50 of 15 to 155) and the panel's four pictures with their names. One line a
// control, through the accessibility layer as a screen reader asks it:
//   <window> <id> <role> "<name>" state <states> [value "<value>"] [shortcut <keys>]
// The README says what each should read on Windows. Exit code 1 when a window cannot be
// made or a control cannot be read.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "advanced/advanced_sheet.h"
#include "app/shell_state.h"
#include "locale/strings.h"
#include "options/options_controls.h"
#include "options/options_dialog.h"
#include "platform/common_controls.h"
#include "platform/controls.h"
#include "platform/property_sheet.h"
#include "platform/windows_ui.h"

namespace {

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

std::wstring Taken(BSTR text) {
  std::wstring out = text ? std::wstring(text, SysStringLen(text)) : L"";
  SysFreeString(text);
  return out;
}

// Every state the layer says, in its own words.
std::wstring StatesOf(DWORD states) {
  std::wstring out;
  for (DWORD bit = 1; bit; bit <<= 1) {
    if (!(states & bit)) continue;
    wchar_t word[64] = {};
    GetStateTextW(bit, word, 64);
    out += (out.empty() ? L"" : L", ") + std::wstring(word);
  }
  return out.empty() ? L"normal" : out;
}

// One control's line; false when the layer gives it no object.
bool Read(const char* window, HWND control) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))))
    return false;
  VARIANT self = {};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role = {}, state = {};
  BSTR name = nullptr, value = nullptr, shortcut = nullptr;
  object->get_accRole(self, &role);
  object->get_accState(self, &state);
  object->get_accName(self, &name);
  object->get_accValue(self, &value);
  object->get_accKeyboardShortcut(self, &shortcut);
  object->Release();
  wchar_t roleText[64] = L"(no role)";
  if (role.vt == VT_I4) GetRoleTextW(static_cast<DWORD>(role.lVal), roleText, 64);
  const std::wstring valueText = Taken(value), keys = Taken(shortcut);
  std::printf("%s %d %s \"%s\" state %s", window, GetDlgCtrlID(control), Utf8(roleText).c_str(),
              Utf8(Taken(name)).c_str(),
              Utf8(StatesOf(state.vt == VT_I4 ? static_cast<DWORD>(state.lVal) : 0)).c_str());
  if (!valueText.empty()) std::printf(" value \"%s\"", Utf8(valueText).c_str());
  if (!keys.empty()) std::printf(" shortcut %s", Utf8(keys).c_str());
  std::printf("\n");
  return true;
}

// The window's controls that a screen reader stops at: all but the labels and frames,
// which it reads as the names of the controls after them.
bool ReadControls(const char* window, HWND parent) {
  bool all = true;
  for (HWND control = GetWindow(parent, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
    wchar_t type[32] = {};
    GetClassNameW(control, type, 32);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (_wcsicmp(type, L"static") == 0 || _wcsicmp(type, L"#32770") == 0 ||
        (_wcsicmp(type, L"button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX))
      continue;
    all = Read(window, control) && all;
  }
  return all;
}

std::intptr_t Quiet(platform::WindowHandle, unsigned message, std::uintptr_t, std::intptr_t) {
  return message == platform::kMessageInitDialog;
}

std::wstring OwnFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

bool ProbeOptions() {
  OptionsDialog = platform::CreateModelessDialog(ModuleInstance, IDD_OPTIONS, nullptr, Quiet);
  if (!OptionsDialog) return false;
  OptionsDialogLive = true;
  SetOptionsTexts();
  platform::ListSelect(OptionsControl(kResolutionListId),
                       platform::ListAdd(OptionsControl(kResolutionListId), L"1920x1080"));
  platform::SetChecked(OptionsControl(kWindowedBoxId), true);
  platform::ShowWindowNormally(OptionsDialog);
  platform::FocusWindow(OptionsControl(kWindowedBoxId));
  return ReadControls("options", static_cast<HWND>(OptionsDialog));
}

bool ProbeSheet() {
  if (!platform::InitControlClasses()) return false;
  const platform::WindowHandle sheet = platform::CreatePropertySheet(
      ModuleInstance, OptionsDialog, L"Advanced Options",
      {{IDD_SHEET_DETAIL, LoadLocalString(TEXT_DETAIL_PAGE)},
       {IDD_SHEET_VIEW_DISTANCE, LoadLocalString(TEXT_VIEW_DISTANCE_PAGE)}},
      AdvancedPageProc, PrepareAdvancedSheet);
  if (!sheet) return false;
  SetAdvancedSheetTexts();
  platform::SetChecked(FindSheetControl(IDC_SHEET_WETNESS), true);
  const platform::WindowHandle fade = FindSheetControl(IDC_SHEET_OBJECT_FADE);
  platform::SetSliderRange(fade, 15, 155, true);
  platform::SetSliderPosition(fade, 50, true);
  bool all = ReadControls("sheet", static_cast<HWND>(sheet));
  for (int page : {0, 1}) {
    platform::SelectSheetPage(sheet, page);
    all = ReadControls(page == 0 ? "detail" : "view-distance",
                       static_cast<HWND>(platform::SheetPageWindow(sheet, page))) && all;
  }
  return all;
}

bool ProbePanel() {
  const platform::WindowHandle panel = platform::CreateModelessDialog(
      ModuleInstance, IDD_PANEL, nullptr, Quiet, platform::ControlLook::Plain);
  if (!panel) return false;
  const std::pair<int, int> names[] = {{IDC_PANEL_PLAY, TEXT_PLAY_NAME}, {IDC_PANEL_OPTIONS, TEXT_OPTIONS},
                                       {IDC_PANEL_SUPPORT, TEXT_SUPPORT_NAME}, {IDC_PANEL_EXIT, TEXT_EXIT_NAME}};
  for (const auto& [id, text] : names) {
    const platform::WindowHandle picture = platform::DialogItem(panel, id);
    platform::SetImage(picture, platform::LoadBitmapSection(ModuleInstance, 105));
    platform::SetAccessibleButton(picture, LoadLocalString(text));
  }
  // Shown, so that the dialog manager gives Play the focus, as in the launcher.
  platform::ShowWindowNormally(panel);
  bool all = true;
  for (const auto& name : names)
    all = Read("panel", static_cast<HWND>(platform::DialogItem(panel, name.first))) && all;
  return all;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring launcher = OwnFolder() + L"\\Quorvex4Launcher.exe";
  HMODULE module = LoadLibraryExW(launcher.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) {
    std::fprintf(stderr, "cannot load %s\n", Utf8(launcher).c_str());
    return 1;
  }
  ModuleInstance = module;
  GameDisplayName = L"Quorvex 4";
  LanguageIndex = argc > 1 ? _wtoi(argv[1]) : 0;
  CoInitialize(nullptr);
  const bool read = ProbeOptions() && ProbeSheet() && ProbePanel();
  std::fflush(stdout);
  if (!read) std::fprintf(stderr, "a window could not be made or a control could not be read\n");
  return read ? 0 : 1;
}
