// window_texts NAME: for every visible top-level window of the processes whose
// executable is NAME, one line "window <left> <top> <right> <bottom> <title>", then one
// line "child <left> <top> <right> <bottom> <text>" for each of its children that has a
// text (screen coordinates, UTF-8). Image controls named by resource number are left out.
#include <windows.h>
#include "tests/doubles/window_lookup.h"

#include <cstdio>
#include <cwchar>
#include <set>
#include <string>

namespace {
std::set<DWORD> processes;

BOOL CALLBACK Child(HWND window, LPARAM) {
  const std::wstring text = Text(window);
  if (text.empty() || text[0] == 0xFFFF) return TRUE;
  RECT r;
  GetWindowRect(window, &r);
  std::printf("child %ld %ld %ld %ld %s\n", r.left, r.top, r.right, r.bottom, Utf8(text).c_str());
  return TRUE;
}

BOOL CALLBACK TopLevel(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (!processes.count(process) || !IsWindowVisible(window)) return TRUE;
  RECT r;
  GetWindowRect(window, &r);
  std::printf("window %ld %ld %ld %ld %s\n", r.left, r.top, r.right, r.bottom,
              Utf8(Text(window)).c_str());
  EnumChildWindows(window, Child, 0);
  return TRUE;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  if (!FindProcesses(argv[1], processes)) return 3;
  EnumWindows(TopLevel, 0);
  std::fflush(stdout);
  return processes.empty() ? 1 : 0;
}
