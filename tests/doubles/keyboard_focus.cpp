// keyboard_focus NAME: where the keyboard focus of the program whose executable is NAME
// is, as a screen reader finds it: the focus of the thread of its visible windows
// (GetGUIThreadInfo). One line "focus <id> <class> <shown> <top-level window's title>"
// (UTF-8). The names a screen reader reads there are the platform cases' and the
// accessibility probe's: Wine's layer reads none across processes. Exit code 1 when no
// window of the program has the focus.
#include <windows.h>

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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  if (!FindProcesses(argv[1], processes)) return 3;
  EnumWindows(TopLevel, 0);
  if (!focus) return 1;
  wchar_t type[64] = {};
  GetClassNameW(focus, type, 64);
  std::printf("focus %d %s %d %s\n", GetDlgCtrlID(focus), Utf8(type).c_str(),
              IsWindowVisible(focus) ? 1 : 0, Utf8(Text(GetAncestor(focus, GA_ROOT))).c_str());
  std::fflush(stdout);
  return 0;
}
