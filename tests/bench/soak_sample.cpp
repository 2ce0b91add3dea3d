// soak_sample NAME: what the soak run (tests/bench/soak.py) samples of the running
// program of that executable name, from the Windows side, one "name value" a line:
//   private   its private bytes (GetProcessMemoryInfo's PrivateUsage); "none" where
//             the platform reports none
//   working   its working set
//   gdi, user its GDI and USER objects (GetGuiResources); "none" where the platform
//             does not count them (Wine answers 0 with ERROR_CALL_NOT_IMPLEMENTED)
//   windows   its windows, top-level ones (hidden ones too) and all their children
#include <windows.h>
#include <psapi.h>
#include "tests/doubles/window_lookup.h"

#include <cstdio>
#include <set>

namespace {
DWORD Target = 0;
unsigned long Windows = 0;

BOOL CALLBACK Child(HWND, LPARAM) {
  ++Windows;
  return TRUE;
}

BOOL CALLBACK TopLevel(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != Target) return TRUE;
  ++Windows;
  EnumChildWindows(window, Child, 0);  // every level below, not only the first
  return TRUE;
}

void PrintObjects(HANDLE process, const char* name, DWORD which) {
  SetLastError(0);
  const DWORD count = GetGuiResources(process, which);
  if (count == 0 && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED)
    std::printf("%s none\n", name);
  else
    std::printf("%s %lu\n", name, count);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::set<DWORD> processes;
  if (argc != 2 || !FindProcesses(argv[1], processes)) return 2;
  if (processes.size() != 1) return 1;
  Target = *processes.begin();
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, Target);
  if (!process) return 3;
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof(memory);
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                            sizeof(memory))) {
    CloseHandle(process);
    return 4;
  }
  // A running process always has private bytes: none counted means none reported (Wine
  // reports none for another process).
  if (memory.PrivateUsage == 0)
    std::printf("private none\n");
  else
    std::printf("private %llu\n", static_cast<unsigned long long>(memory.PrivateUsage));
  std::printf("working %llu\n", static_cast<unsigned long long>(memory.WorkingSetSize));
  PrintObjects(process, "gdi", GR_GDIOBJECTS);
  PrintObjects(process, "user", GR_USEROBJECTS);
  CloseHandle(process);
  EnumWindows(TopLevel, 0);
  std::printf("windows %lu\n", Windows);
  std::fflush(stdout);
  return 0;
}
