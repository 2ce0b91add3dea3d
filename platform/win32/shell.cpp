/*
 * Starts files and programs through the Windows shell and finds the user's Documents or local
 * application data folder.
 */
#include "platform/shell.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace platform {

std::intptr_t ShellStart(WindowHandle owner, const wchar_t* verb, const std::wstring& file,
                         const wchar_t* parameters, const wchar_t* folder, int show) {
  HINSTANCE result = ShellExecuteW(static_cast<HWND>(owner), verb, file.c_str(), parameters,
                                   folder, show);
  // Not a real handle: above 32 means success, anything else is an error code.
  return reinterpret_cast<std::intptr_t>(result);
}

bool ShellStartEx(WindowHandle owner, const wchar_t* verb, const std::wstring& file,
                  const wchar_t* parameters, int show) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.hwnd = static_cast<HWND>(owner);
  info.lpVerb = verb;
  info.lpFile = file.c_str();
  info.lpParameters = parameters;
  info.nShow = show;
  // The reason for a failure is left in the last error.
  return ShellExecuteExW(&info) != FALSE;
}

std::wstring KnownFolderPath(KnownFolder folder) {
  wchar_t path[MAX_PATH] = {};
  const int id = folder == KnownFolder::Documents ? CSIDL_PERSONAL : CSIDL_LOCAL_APPDATA;
  // SHGFP_TYPE_CURRENT follows a folder the user has moved, instead of giving its default place.
  if (FAILED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path))) return L"";
  return path;
}

}  // namespace platform
