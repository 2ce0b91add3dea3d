/*
 * Opens, reads, writes and deletes registry keys under HKEY_LOCAL_MACHINE, with the Windows error
 * code as the result and zero for success. A key from RegistryOpen or RegistryCreate goes to the
 * value calls and must end in RegistryClose. The delete calls take a path instead, and
 * RegistryHasDeleteKeyEx tells whether the one that chooses a registry view can be used.
 */
#include "platform/registry.h"

#include <windows.h>

namespace platform {

long RegistryOpen(const std::wstring& subKey, std::uint32_t access, KeyHandle* key) {
  // Starts as null, so a failed open does not hand back an uninitialised handle.
  HKEY opened = nullptr;
  const LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, access, &opened);
  *key = opened;
  return result;
}

long RegistryCreate(const std::wstring& subKey, std::uint32_t access, KeyHandle* key) {
  HKEY created = nullptr;
  // Opens the key if it exists and otherwise creates it with its missing parents; the caller is
  // not told which happened.
  const LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, nullptr,
                                      REG_OPTION_NON_VOLATILE, access, nullptr, &created, nullptr);
  *key = created;
  return result;
}

long RegistryValueExists(KeyHandle key, const std::wstring& name) {
  // With no type, data or size asked for, only the result code tells whether the value is there.
  return RegQueryValueExW(static_cast<HKEY>(key), name.c_str(), nullptr, nullptr, nullptr,
                          nullptr);
}

long RegistryReadString(KeyHandle key, const std::wstring& name, wchar_t* buffer,
                        std::uint32_t bufferChars) {
  DWORD bytes = bufferChars * sizeof(wchar_t);
  const LONG result = RegQueryValueExW(static_cast<HKEY>(key), name.c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(buffer), &bytes);
  // A stored value need not carry its terminator.
  if (result == ERROR_SUCCESS) {
    const DWORD chars = bytes / sizeof(wchar_t);
    // With bufferChars 4, three characters stored bare give 6 bytes, so index 3 gets the
    // terminator. Four give chars 4, and the last one is overwritten at index 3.
    buffer[chars < bufferChars ? chars : bufferChars - 1] = L'\0';
  }
  return result;
}

long RegistrySetString(KeyHandle key, const std::wstring& name, const wchar_t* data,
                       std::uint32_t sizeBytes) {
  // The size is in bytes and counts the terminator: "ab" needs 6.
  return RegSetValueExW(static_cast<HKEY>(key), name.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(data), sizeBytes);
}

void RegistryClose(KeyHandle key) {
  if (key) RegCloseKey(static_cast<HKEY>(key));
}

namespace {
using DeleteKeyExFunction = LONG(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);

// Older systems lack it, so it is looked up rather than imported.
DeleteKeyExFunction DeleteKeyEx() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!kernel) return nullptr;
  return reinterpret_cast<DeleteKeyExFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "RegDeleteKeyExW")));
}
}  // namespace

bool RegistryHasDeleteKeyEx() { return DeleteKeyEx() != nullptr; }

long RegistryDeleteKeyEx(const std::wstring& subKey, std::uint32_t view) {
  DeleteKeyExFunction function = DeleteKeyEx();
  if (!function) return ERROR_PROC_NOT_FOUND;
  // The key must have no subkeys, or Windows refuses to delete it.
  return function(HKEY_LOCAL_MACHINE, subKey.c_str(), view, 0);
}

long RegistryDeleteKey(const std::wstring& subKey) {
  return RegDeleteKeyW(HKEY_LOCAL_MACHINE, subKey.c_str());
}

}  // namespace platform
