#pragma once
// Starting programs and documents, and the user's known folders.
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

constexpr int kShowNormal = 1;
constexpr int kShowShow = 5;
constexpr std::uint32_t kErrorCancelled = 1223;  // the user declined the elevation prompt

// The shell's plain start. verb, parameters and folder may be null. The result is
// greater than 32 on success.
std::intptr_t ShellStart(WindowHandle owner, const wchar_t* verb, const std::wstring& file,
                         const wchar_t* parameters, const wchar_t* folder, int show);
// The extended start (used for "runas"). False on failure; LastError() tells why.
bool ShellStartEx(WindowHandle owner, const wchar_t* verb, const std::wstring& file,
                  const wchar_t* parameters, int show);

enum class KnownFolder { Documents, LocalAppData };
// The folder's current location without a trailing separator; empty when unknown.
std::wstring KnownFolderPath(KnownFolder folder);

}  // namespace platform
