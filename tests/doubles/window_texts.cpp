// window_texts NAME: for every visible top-level window of the processes whose
// executable is NAME, one line "window <left> <top> <right> <bottom> <title>", then one
// line "child <left> <top> <right> <bottom> <text>" for each of its children that has a
// text (screen coordinates, UTF-8). Image controls named by resource number are left out.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <set>
#include <string>

namespace {
std::set<DWORD> processes;

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
  return out;
}

std::wstring Text(HWND window) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}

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
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 3;
  PROCESSENTRY32W process = {};
  process.dwSize = sizeof(process);
  for (BOOL more = Process32FirstW(snapshot, &process); more;
       more = Process32NextW(snapshot, &process))
    if (_wcsicmp(process.szExeFile, argv[1]) == 0) processes.insert(process.th32ProcessID);
  CloseHandle(snapshot);
  EnumWindows(TopLevel, 0);
  std::fflush(stdout);
  return processes.empty() ? 1 : 0;
}
