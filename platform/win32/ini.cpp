#include "platform/ini.h"

#include <windows.h>

namespace platform {

std::uint32_t IniReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue, wchar_t* buffer,
                            std::uint32_t bufferChars, const std::wstring& path) {
  return GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                  bufferChars, path.c_str());
}

std::uint32_t IniReadInt(const std::wstring& section, const std::wstring& key,
                         int defaultValue, const std::wstring& path) {
  return GetPrivateProfileIntW(section.c_str(), key.c_str(), defaultValue, path.c_str());
}

int IniWriteString(const std::wstring& section, const std::wstring& key,
                   const std::wstring& value, const std::wstring& path) {
  SetLastError(ERROR_SUCCESS);
  const int written =
      WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str());
  // Wine reports success when its rewrite ran out of room and left the file cut; only
  // the error it leaves behind tells.
  const DWORD error = GetLastError();
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return 0;
  return written;
}

}  // namespace platform
