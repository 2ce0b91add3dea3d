#pragma once
// INI files through the platform's private-profile functions. Every call reads the file
// anew; a write that changes a value rewrites the file.
#include <cstdint>
#include <string>

namespace platform {

// Copies the value, or the default when the key is missing, into buffer, cut to
// bufferChars - 1 characters and terminated. Returns the characters copied.
std::uint32_t IniReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue, wchar_t* buffer,
                            std::uint32_t bufferChars, const std::wstring& path);
// The value as an unsigned 32-bit number; the default when missing or empty.
std::uint32_t IniReadInt(const std::wstring& section, const std::wstring& key,
                         int defaultValue, const std::wstring& path);
// The platform's own result: nonzero (1 in practice) on success, 0 on failure.
int IniWriteString(const std::wstring& section, const std::wstring& key,
                   const std::wstring& value, const std::wstring& path);

}  // namespace platform
