// post_quit NAME: posts WM_QUIT to every thread of every process whose executable is
// NAME, as the panel's quit request would; exit code 0 when a thread took it.
// post_quit --count NAME: exit code 0 when such a process runs; nothing is posted.
#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>
#include <set>

int wmain(int argc, wchar_t** argv) {
  const bool countOnly = argc == 3 && std::wcscmp(argv[1], L"--count") == 0;
  if (argc != 2 && !countOnly) return 2;
  const wchar_t* name = argv[argc - 1];
  std::set<DWORD> processes;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 3;
  PROCESSENTRY32W process = {};
  process.dwSize = sizeof(process);
  for (BOOL more = Process32FirstW(snapshot, &process); more;
       more = Process32NextW(snapshot, &process))
    if (_wcsicmp(process.szExeFile, name) == 0) processes.insert(process.th32ProcessID);
  int posted = 0;
  if (!countOnly) {
    THREADENTRY32 thread = {};
    thread.dwSize = sizeof(thread);
    for (BOOL more = Thread32First(snapshot, &thread); more;
         more = Thread32Next(snapshot, &thread))
      if (processes.count(thread.th32OwnerProcessID) &&
          PostThreadMessageW(thread.th32ThreadID, WM_QUIT, 0, 0))
        ++posted;
  }
  CloseHandle(snapshot);
  if (countOnly) return processes.empty() ? 1 : 0;
  return posted ? 0 : 1;
}
