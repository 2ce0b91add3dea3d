#pragma once
// The local-machine registry hive. Results are Windows error codes (0 is success).
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

constexpr std::uint32_t kKeyQueryValue = 0x0001;
constexpr std::uint32_t kKeyView64 = 0x0100;
constexpr std::uint32_t kKeyView32 = 0x0200;
constexpr std::uint32_t kKeyAllAccess = 0xF003F;

long RegistryOpen(const std::wstring& subKey, std::uint32_t access, KeyHandle* key);
// Creates the key or opens it when it exists: ordinary key, no class, default security.
long RegistryCreate(const std::wstring& subKey, std::uint32_t access, KeyHandle* key);
// Asks for the value without type or data.
long RegistryValueExists(KeyHandle key, const std::wstring& name);
// bufferChars counts the terminator; the text is terminated on success.
long RegistryReadString(KeyHandle key, const std::wstring& name, wchar_t* buffer,
                        std::uint32_t bufferChars);
long RegistrySetString(KeyHandle key, const std::wstring& name, const wchar_t* data,
                       std::uint32_t sizeBytes);
void RegistryClose(KeyHandle key);

// Whether "RegDeleteKeyExW" can be found in "kernel32.dll" at run time.
bool RegistryHasDeleteKeyEx();
// view is kKeyView32 or kKeyView64; only valid when RegistryHasDeleteKeyEx().
long RegistryDeleteKeyEx(const std::wstring& subKey, std::uint32_t view);
long RegistryDeleteKey(const std::wstring& subKey);

}  // namespace platform
