#pragma once
// What the Windows-side helpers share: the processes of an executable name, a window's
// text, and UTF-8 for the harness that reads their output.
#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>
#include <set>
#include <string>

// False when the process list cannot be had.
inline bool FindProcesses(const wchar_t* executable, std::set<DWORD>& processes) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W process = {};
  process.dwSize = sizeof(process);
  for (BOOL more = Process32FirstW(snapshot, &process); more;
       more = Process32NextW(snapshot, &process))
    if (_wcsicmp(process.szExeFile, executable) == 0) processes.insert(process.th32ProcessID);
  CloseHandle(snapshot);
  return true;
}

inline std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
  return out;
}

inline std::wstring Text(HWND window) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}
