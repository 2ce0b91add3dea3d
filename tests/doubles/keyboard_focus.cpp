// keyboard_focus NAME: where the keyboard focus of the program whose executable is NAME
// is, as a screen reader finds it: the focus of the thread of its visible windows
// (GetGUIThreadInfo), then what the accessibility layer reads of that window. One line
// "focus <id> <class> <shown> <top-level window's title>", one "name <name>" (UTF-8).
// Exit code 1 when no window of the program has the focus.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/doubles/window_lookup.h"

namespace {
std::set<DWORD> processes;
HWND focus = nullptr;

BOOL CALLBACK TopLevel(HWND window, LPARAM) {
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(window, &process);
  if (!processes.count(process) || !IsWindowVisible(window)) return TRUE;
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus) {
    focus = info.hwndFocus;
    return FALSE;
  }
  return TRUE;
}

std::wstring AccessibleName(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))))
    return L"";
  VARIANT self = {};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::wstring text;
  if (SUCCEEDED(object->get_accName(self, &name)) && name) {
    text.assign(name, SysStringLen(name));
    SysFreeString(name);
  }
  object->Release();
  return text;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  if (!FindProcesses(argv[1], processes)) return 3;
  EnumWindows(TopLevel, 0);
  if (!focus) return 1;
  CoInitialize(nullptr);
  wchar_t type[64] = {};
  GetClassNameW(focus, type, 64);
  std::printf("focus %d %s %d %s\n", GetDlgCtrlID(focus), Utf8(type).c_str(),
              IsWindowVisible(focus) ? 1 : 0, Utf8(Text(GetAncestor(focus, GA_ROOT))).c_str());
  std::printf("name %s\n", Utf8(AccessibleName(focus)).c_str());
  std::fflush(stdout);
  CoUninitialize();
  return 0;
}
