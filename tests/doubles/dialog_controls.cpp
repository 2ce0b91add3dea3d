// dialog_controls NAME ID: finds the visible top-level window of the processes whose
// executable is NAME that has a control with id ID, and prints, in screen coordinates
// and UTF-8:
//   window <left> <top> <right> <bottom> <title>
//   control <id> <left> <top> <right> <bottom> <checked> <enabled> <selected> <text>
//   entry <id> <index> <text>          (one per entry of each drop-down list)
// checked is 1 for a ticked check box, selected the list's selected index (-1: none, or
// not a list). The exit code is 1 when no such window is shown.
#include <windows.h>
#include "tests/doubles/window_lookup.h"

#include <cstdio>
#include <cwchar>
#include <set>
#include <string>

namespace {
std::set<DWORD> processes;
int wantedId = 0;
HWND found = nullptr;

bool IsList(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return _wcsicmp(name, L"ComboBox") == 0;
}

BOOL CALLBACK Child(HWND window, LPARAM) {
  if (GetParent(window) != found) return TRUE;
  RECT r;
  GetWindowRect(window, &r);
  const int id = GetDlgCtrlID(window);
  const bool list = IsList(window);
  const LRESULT checked = list ? 0 : SendMessageW(window, BM_GETCHECK, 0, 0);
  const LRESULT selected = list ? SendMessageW(window, CB_GETCURSEL, 0, 0) : -1;
  std::printf("control %d %ld %ld %ld %ld %d %d %d %s\n", id, r.left, r.top, r.right, r.bottom,
              checked == BST_CHECKED ? 1 : 0, IsWindowEnabled(window) ? 1 : 0,
              static_cast<int>(selected), Utf8(Text(window)).c_str());
  if (list) {
    const LRESULT count = SendMessageW(window, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t entry[512] = {};
      if (SendMessageW(window, CB_GETLBTEXTLEN, i, 0) < 511)
        SendMessageW(window, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
      std::printf("entry %d %d %s\n", id, static_cast<int>(i), Utf8(entry).c_str());
    }
  }
  return TRUE;
}

BOOL CALLBACK TopLevel(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (!processes.count(process) || !IsWindowVisible(window) || !GetDlgItem(window, wantedId))
    return TRUE;
  found = window;
  return FALSE;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  wantedId = _wtoi(argv[2]);
  if (!FindProcesses(argv[1], processes)) return 3;
  EnumWindows(TopLevel, 0);
  if (!found) return 1;
  RECT r;
  GetWindowRect(found, &r);
  std::printf("window %ld %ld %ld %ld %s\n", r.left, r.top, r.right, r.bottom,
              Utf8(Text(found)).c_str());
  EnumChildWindows(found, Child, 0);
  std::fflush(stdout);
  return 0;
}
